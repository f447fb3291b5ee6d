#pragma once

#include <vector>

#include "TAccessibleObject.h"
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

    // What assistive technology is told about this control (AccessibleSelf) and about each part of it
    // that has no window of its own, numbered from 0 (a page control's tabs, a scroll box's bar):
    // role, name, description and value, with the focus filled in. Back ends only translate it; what
    // changes is reported to the back end (IBackend::AccessibleChanged) as it changes.
    static constexpr int AccessibleSelf = -1;
    TAccessibleObject Accessible(int part = AccessibleSelf) const;
    int AccessiblePartCount() const;
    // The part that has the focus while this control has it, or AccessibleSelf.
    virtual int AccessibleFocusPart() const { return AccessibleSelf; }
    // Assistive technology sets the value of the control or of a part; what has no value ignores it.
    virtual void SetAccessibleValue(int part, int value);
    // The form gave this control the focus: the back end tells assistive technology, naming the part.
    void AccessibleFocusChanged();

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
    // Roles, names and descriptions, whose texts come from AccessibleText: by default a top-level
    // window, or a pane, named by the caption.
    virtual TAccessibleObject DescribeAccessible() const;
    virtual std::vector<TAccessibleObject> DescribeAccessibleParts() const { return {}; }
    // Reports to the back end every name, description and value of the control and its parts that
    // differs from what it last reported, and a focused part that moved.
    void AccessibleStateChanged();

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
    // What assistive technology was last told: the control, then each part.
    std::vector<TAccessibleObject> accessibleReported_;
    int focusPartReported_ = AccessibleSelf;
};
