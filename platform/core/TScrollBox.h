#pragma once

#include <array>

#include "TWinControl.h"

// A container with a sunken border whose content scrolls vertically. Its range follows its content
// (the lowest bottom edge of its children); the vertical scroll bar shows when the range exceeds the
// client height and takes its width from the client area. WM_VSCROLL moves the position, clamped to
// [0, range - client height], by an 8-pixel line or a client-height page, at once.
//
// It is a tab stop. With the focus it scrolls from the keyboard (WM_KEYDOWN: Up and Down a line, Page
// Up and Page Down a page, Home and End to either end, each as the matching WM_VSCROLL request) and its
// window shows a focus frame. It uses no wheel events itself: they go on to its parents.
class TScrollBox : public TWinControl {
public:
    explicit TScrollBox(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }
    String ClassName() const override { return "TScrollBox"; }
    TWindowKind WindowKind() const override { return TWindowKind::ScrollBox; }

    static constexpr int LineIncrement = 8;

    // The client area is the box less the platform's border on each side and, while it shows, its
    // scroll bar (PlatformMetrics()), so that nothing the box shows lies under either.
    TRect ClientRect() const override;
    TPoint ClientOffset() const override;
    TPoint ScrollOffset() const override { return {0, -position_}; }

    // While the box has the focus its window shows a dotted ring in place of its border's inner line,
    // all round the client area without covering any of it: the ring's four edges, in window
    // coordinates of a window `width` x `height`, and which of their pixels are black (the others
    // take the box's colour).
    static std::array<TRect, 4> FocusRing(int width, int height);
    static bool FocusRingDot(int x, int y) { return (x + y) % 2 == 0; }

    int VertRange() const { return range_; }
    int VertPosition() const { return position_; }
    int VertMaxPosition() const;
    bool VertScrollBarVisible() const { return barVisible_; }
    void SetVertPosition(int position);

    void FocusChanged(bool focused) override;

    // Assistive technology moves the position (the box's value, or its bar's: part 0).
    void SetAccessibleValue(int part, int value) override;

protected:
    // A box showing a picture is a chart of the picture's pixel rows (otherwise a scrolled pane): its
    // name says which rows are in view, its value is the position, 0 to VertMaxPosition() in lines of
    // LineIncrement. Its one part is the vertical scroll bar, with the same value.
    TAccessibleObject DescribeAccessible() const override;
    std::vector<TAccessibleObject> DescribeAccessibleParts() const override;
    void WndProc(TMessage& message) override;
    void AlignControls(TRect rect) override;
    void ChildBoundsChanged(TControl& child) override;

private:
    void KeyDown(WPARAM key);
    int ContentBottom() const;
    void UpdateRange();
    bool ShowsPicture() const;
    TAccessibleObject::Range PositionValue() const;

    int range_ = 0;
    int position_ = 0;
    bool barVisible_ = false;
};
