#pragma once

#include <vector>

#include "TControl.h"
#include "TWindowKind.h"
#include "WinApi.h"

// A control with a window of its own: it holds child controls, aligns them, takes the focus and
// receives messages through its handle.
class TBitmap;

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    String ClassName() const override { return "TWinControl"; }

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }

    // The native window this control needs.
    virtual TWindowKind WindowKind() const { return TWindowKind::Plain; }

    // The pictures a window paints in its client area: each visible graphic child with a bitmap, at
    // its bounds in client coordinates (scrolling included), in child order.
    struct ShownPicture {
        const TBitmap* Bitmap = nullptr;
        TRect Bounds;
    };
    std::vector<ShownPicture> Pictures() const;

    // The window handle, created with the windows of the parent chain on first request.
    HWND Handle();
    bool HandleAllocated() const { return handle_ != nullptr; }
    void HandleNeeded() { Handle(); }
    void DestroyHandle();

    // Client area size and the area children are aligned in, both in client coordinates.
    virtual TRect ClientRect() const;
    virtual TRect AlignRect() const { return ClientRect(); }
    // Where the client area starts inside the window (non-zero for a border outside the client area).
    virtual TPoint ClientOffset() const { return {0, 0}; }
    // Added to a child's bounds to place it in the client area; scrolling controls move their content.
    virtual TPoint ScrollOffset() const { return {0, 0}; }

    // Places every aligned child, then lets each windowed child do the same: one pass per container.
    void Realign();
    // Between these, nothing in this control's tree is aligned; the last EnableAlign aligns it all
    // once. For changes made in many steps, whose halfway layouts would clamp what the end one keeps
    // (a scroll position, for one).
    void DisableAlign() { ++alignDisabled_; }
    void EnableAlign();

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int tabOrder);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
    // Windowed children in tab order.
    std::vector<TWinControl*> TabList() const;

    bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();
    // Called when this control gains or loses the focus.
    virtual void FocusChanged(bool) {}

    // The message dispatch point for this control's window.
    LRESULT Perform(UINT message, WPARAM wParam, LPARAM lParam);
    void InvalidateRect(const TRect& clientRect);
    void Invalidate() override;

    void Loaded() override;
    void ScaleToTextHeight(int textHeight, int designTextHeight) override;
    bool SetProperty(const String& name, const TPropertyValue& value, TReader& reader) override;

    // Tells the window system that state other than bounds changed.
    void UpdateWindowState();

    // Finds the control that owns a handle; null when none does.
    static TWinControl* FindControl(HWND handle);

protected:
    virtual void WndProc(TMessage& message);
    virtual void CreateWnd();
    // Lays out the aligned children in `rect`; a control with special layout overrides it.
    virtual void AlignControls(TRect rect);
    virtual void ChildBoundsChanged(TControl& child);
    void BoundsChanged() override;
    void VisibleChanged() override;
    void CaptionChanged() override;
    void FontChanged() override;

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void InvalidateChild(TControl& child);
    void RealignTree();

    std::vector<TControl*> controls_;
    HWND handle_ = nullptr;
    int tabOrder_ = -1;
    bool tabStop_ = false;
    bool aligning_ = false;
    int alignDisabled_ = 0;
};
