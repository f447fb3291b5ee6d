#pragma once

#include <cstdint>

#include "Events.h"
#include "TWheelNotches.h"
#include "TWinControl.h"

class TPublishedTable;

// A top-level window built from a form description. Left, Top, Width and Height are its outer frame;
// the client area is that less the frame and caption.
class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    String ClassName() const override { return "TCustomForm"; }
    TWindowKind WindowKind() const override { return TWindowKind::Form; }

    // The client area is the one size every platform keeps: Width and Height are it plus the
    // platform's frame and caption (PlatformMetrics()). A stored Width and Height were designed with
    // the design's frame (TPlatformMetrics{}), and are read as the client area that frame left.
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    TRect ClientRect() const override { return {0, 0, ClientWidth(), ClientHeight()}; }

    TWinControl* ActiveControl() const { return activeControl_; }
    // Moves the focus to a control of this form, and the window system's focus with it.
    void FocusControl(TWinControl* control);
    // The first focusable control in tab order, depth first.
    TWinControl* FindFirstTabStop() const;

    // Shows the window; OnShow runs first, before anything is painted.
    void Show();
    void Hide();
    // Hides the form; closing the application's main form ends the application.
    void Close();

    // The resolution the form's font is at, and that font's text height, which its layout was scaled
    // to: the form description's values until the form is built, the screen's after.
    int PixelsPerInch() const { return pixelsPerInch_; }
    int TextHeight() const { return textHeight_; }

    TNotifyEvent OnShow;
    TMouseWheelEvent OnMouseWheel;

    // Calls from the window system.
    void WindowActivated();
    void WindowFocusedControl(TWinControl* control);
    void WindowCloseRequested();
    void WindowClientResized(int clientWidth, int clientHeight);
    void WindowMoved(int left, int top);
    // The window now shows at another resolution (it moved to another monitor, or the monitor's scale
    // changed): the font goes to the new resolution, the controls scale by its new text height, and the
    // window takes `bounds`, the outer frame the system suggests. The backend's metrics are already the
    // new resolution's. A chart already drawn keeps its pixels (see TImage::ChangeScale).
    void WindowResolutionChanged(int pixelsPerInch, const TRect& bounds);
    // The one entry point for wheel input of this window, as the window system reports it: `wheelDelta`
    // is the vertical movement in 1/120 notch (WM_MOUSEWHEEL's delta, Qt's angleDelta().y()), `timeMs`
    // the event's time stamp in milliseconds (GetMessageTime(), QWheelEvent::timestamp()), `phase`
    // where it stands in a gesture, for devices that say so. The input is measured in whole notches
    // (TWheelNotches): each whole notch reached makes one wheel event, which the focused control is
    // offered first, then each parent up to the form, whose OnMouseWheel runs once per event. Input
    // without vertical movement (a horizontal turn, a gesture's zero-delta markers) makes no event.
    void WindowMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos, std::uint32_t timeMs,
                          TWheelPhase phase = TWheelPhase::None);
    // Moves the focus to the next tab stop in tab order (depth first, wrapping around), or to the
    // previous one; what the Tab key and Shift+Tab do.
    void SelectNext(bool forward);

    bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
    // A control leaves the form (taken from its parent, or destroyed): the focus is forgotten when
    // it is that control or inside it.
    void ControlRemoved(TWinControl& control);

    bool SetProperty(const String& name, const TPropertyValue& value, TReader& reader) override;

protected:
    // Builds this form from the description registered under its class name; raises EReadError
    // (and frees what was made) when that fails. A derived form calls it from its constructor.
    void InitializeFromDescription();
    // Names the fields and handler methods a description may bind, as a derived form declares them.
    virtual void DeclarePublished(TPublishedTable& table);
    virtual void DoShow();
    void BoundsChanged() override;

private:
    void ScaleToScreen();
    // Brings the form's font to `pixelsPerInch` from the height it was designed with, then scales the
    // controls from their design by the font's text height there; returns whether that changed.
    bool ScaleToResolution(int pixelsPerInch);
    // The visible tab stops in tab order.
    std::vector<TWinControl*> TabStops() const;
    // Records the focused control and tells the one losing and the one gaining the focus.
    void ChangeActiveControl(TWinControl* control);

    TWinControl* activeControl_ = nullptr;
    int pixelsPerInch_ = 96;
    int textHeight_ = 0;
    // The font's height, resolution and text height as the form description gave them, so that every
    // rescaling starts from the design and no rounding accumulates.
    int designFontHeight_ = 0;
    int designPixelsPerInch_ = 0;
    int designTextHeight_ = 0;
    bool systemBoundsChange_ = false;
    TWheelNotches wheelNotches_;
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* owner) : TCustomForm(owner) {}
    String ClassName() const override { return "TForm"; }
};
