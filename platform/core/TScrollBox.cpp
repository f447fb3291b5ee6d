/*
 * Scrolls its children by keeping a position between 0 and the content height minus the client
 * height. Layout decides whether the bar shows, measures the content and then pulls the position
 * back into range. Keys become WM_VSCROLL requests, and these, like values set through
 * accessibility, end in SetVertPosition, which is where position_ changes. The accessible
 * description is built from the same position and range.
 */
#include "TScrollBox.h"

#include <algorithm>

#include "AccessibleText.h"
#include "IBackend.h"
#include "TImage.h"

// Depends on barVisible_, so the width changes as soon as that flag does, while the height does
// not.
TRect TScrollBox::ClientRect() const {
    const TPlatformMetrics metrics = PlatformMetrics();
    return {0, 0,
            std::max(0, Width() - 2 * metrics.ScrollBoxBorder - (barVisible_ ? metrics.ScrollBarWidth : 0)),
            std::max(0, Height() - 2 * metrics.ScrollBoxBorder)};
}

TPoint TScrollBox::ClientOffset() const {
    const int border = PlatformMetrics().ScrollBoxBorder;
    return {border, border};
}

// Four one-pixel strips, one pixel inside the edges. For 100 by 50, r is 98 and b is 48, so the
// top is {1, 1, 99, 2} and the right side {98, 1, 99, 49}; the strips overlap at the corners.
std::array<TRect, 4> TScrollBox::FocusRing(int width, int height) {
    const int r = width - 2;
    const int b = height - 2;
    return {TRect{1, 1, r + 1, 2}, TRect{1, b, r + 1, b + 1}, TRect{1, 1, 2, b + 1},
            TRect{r, 1, r + 1, b + 1}};
}

// A range of 500 in a client height of 200 allows positions up to 300. Content that fits gives 0.
int TScrollBox::VertMaxPosition() const {
    return std::max(0, range_ - ClientRect().Height());
}

// Hidden children do not count, and a box without visible children gives 0.
int TScrollBox::ContentBottom() const {
    int bottom = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (Controls(i)->Visible())
            bottom = std::max(bottom, Controls(i)->Top() + Controls(i)->Height());
    return bottom;
}

void TScrollBox::AlignControls(TRect) {
    // The bar's presence changes the client width the children align to, which may change their
    // extent; two passes settle it.
    for (int pass = 0; pass < 2; ++pass) {
        // Set before aligning, because ClientRect takes the bar's width from it.
        barVisible_ = ContentBottom() > ClientRect().Height();
        TWinControl::AlignControls(ClientRect());
        if ((ContentBottom() > ClientRect().Height()) == barVisible_)
            break;
    }
    UpdateRange();
}

void TScrollBox::ChildBoundsChanged(TControl& child) {
    // Children with another alignment get their bounds from the layout itself, so reacting to them
    // would start a new layout from inside the current one.
    if (child.Align() == alNone)
        Realign();
}

void TScrollBox::UpdateRange() {
    // The range must be stored first, since SetVertPosition clamps against it. If it shrinks from
    // 500 to 400 with a client height of 200, a position of 300 becomes 200.
    range_ = ContentBottom();
    SetVertPosition(position_);  // back into the new range
    UpdateWindowState();         // the bar's range and visibility
}

void TScrollBox::SetVertPosition(int position) {
    position = std::clamp(position, 0, VertMaxPosition());
    // A request that changes nothing, such as line up at the top, causes no scrolling and no
    // notification.
    if (position == position_)
        return;
    // Taken before position_ is overwritten. Going from 0 to 50 gives -50, which moves the content
    // up.
    const int delta = position_ - position;
    position_ = position;
    // The window system moves the content and the bar's thumb: only the newly exposed strip is painted.
    if (HandleAllocated())
        Backend().ScrollWindow(*this, 0, delta);
    AccessibleStateChanged();
}

void TScrollBox::FocusChanged(bool) {
    UpdateWindowState();  // the focus frame
}

// Translating keys into scroll requests keeps the step sizes in WndProc alone. Keys without a
// request return before anything is sent.
void TScrollBox::KeyDown(WPARAM key) {
    int request = -1;
    switch (key) {
        case VK_UP:
            request = SB_LINEUP;
            break;
        case VK_DOWN:
            request = SB_LINEDOWN;
            break;
        case VK_PRIOR:
            request = SB_PAGEUP;
            break;
        case VK_NEXT:
            request = SB_PAGEDOWN;
            break;
        case VK_HOME:
            request = SB_TOP;
            break;
        case VK_END:
            request = SB_BOTTOM;
            break;
        default:
            return;
    }
    Perform(WM_VSCROLL, static_cast<WPARAM>(request), 0);
}

void TScrollBox::WndProc(TMessage& message) {
    // Key presses stop here, even those KeyDown ignores; the base class does not see them.
    if (message.Msg == WM_KEYDOWN) {
        KeyDown(message.WParam);
        message.Result = 0;
        return;
    }
    if (message.Msg != WM_VSCROLL) {
        TWinControl::WndProc(message);
        return;
    }
    const int page = ClientRect().Height();
    // The low 16 bits of WParam hold the request and the rest the thumb's position.
    const long long thumb = static_cast<long long>(message.WParam >> 16);
    switch (static_cast<int>(message.WParam & 0xFFFF)) {
        case SB_LINEUP:
            SetVertPosition(position_ - LineIncrement);
            break;
        case SB_LINEDOWN:
            SetVertPosition(position_ + LineIncrement);
            break;
        case SB_PAGEUP:
            SetVertPosition(position_ - page);
            break;
        case SB_PAGEDOWN:
            SetVertPosition(position_ + page);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // Limiting to range_ in long long keeps the cast to int within bounds; SetVertPosition
            // then applies the tighter maximum.
            SetVertPosition(static_cast<int>(std::min<long long>(thumb, range_)));
            break;
        case SB_TOP:
            SetVertPosition(0);
            break;
        case SB_BOTTOM:
            SetVertPosition(VertMaxPosition());
            break;
        // Other requests change nothing but still count as handled.
        default:
            break;
    }
    message.Result = 0;
}

bool TScrollBox::ShowsPicture() const {
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<const TImage*>(Controls(i)) != nullptr && Controls(i)->Visible())
            return true;
    return false;
}

// Shared by the box and its bar, so both report the same position.
TAccessibleObject::Range TScrollBox::PositionValue() const {
    TAccessibleObject::Range value;
    value.Current = position_;
    value.Minimum = 0;
    value.Maximum = VertMaxPosition();
    value.Step = LineIncrement;
    value.Text = IntToStr(position_);
    return value;
}

// The last row in view is inclusive: position 100, client height 200 and range 500 give rows 100
// to 299. The outer max keeps an empty box at 0 instead of -1.
TAccessibleObject TScrollBox::DescribeAccessible() const {
    const bool picture = ShowsPicture();
    // The rows in view: from the position down to the last one the client area shows.
    const int bottom = std::max(position_, std::min(position_ + ClientRect().Height(), range_) - 1);
    TAccessibleObject object;
    object.Role = picture ? TAccessibleRole::Chart : TAccessibleRole::Pane;
    object.Name =
        AccessibleText(picture ? TAccessibleTextId::ChartVisiblePart : TAccessibleTextId::ScrollAreaVisible,
                       {position_, bottom, range_});
    object.Description =
        AccessibleText(picture ? TAccessibleTextId::ChartHelp : TAccessibleTextId::ScrollAreaHelp);
    object.Value = PositionValue();
    return object;
}

std::vector<TAccessibleObject> TScrollBox::DescribeAccessibleParts() const {
    TAccessibleObject bar;
    bar.Role = TAccessibleRole::ScrollBar;
    bar.Name = AccessibleText(TAccessibleTextId::VerticalScrollBar);
    bar.Vertical = true;
    // The bar is listed even while hidden, so the number of parts stays the same.
    bar.Shown = barVisible_;
    bar.Value = PositionValue();
    return {bar};
}

// The part number is ignored because the box and its bar share one value, and SetVertPosition
// clamps whatever is passed.
void TScrollBox::SetAccessibleValue(int, int value) {
    SetVertPosition(value);
}
