/*
 * Keeps a native vertical scroll bar in step with a scroll box and draws the box's focus ring in
 * the non-client area. A WM_VSCROLL is only passed on to the box. When the box moves,
 * ScrollContents shifts the pixels and then sets the bar's position, while UpdateState refreshes
 * range, page and position together.
 */
#include "Win32Api.h"

#include "Win32ScrollBoxWindow.h"

#include <algorithm>

#include "CallCore.h"
#include "TScrollBox.h"
#include "Win32Convert.h"

Win32ScrollBoxWindow::Win32ScrollBoxWindow(Win32Backend& backend, TScrollBox& box)
    : Win32Window(backend, box), box_(box) {}

DWORD Win32ScrollBoxWindow::Style() const {
    return Win32Window::Style() | WS_VSCROLL;
}

void Win32ScrollBoxWindow::UpdateBar(UINT what) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = what;
    info.nMin = 0;
    // The bar's range includes its last value. A range of 500 with a page of 200 gives nMax 499
    // and a furthest position of 499 - 200 + 1 = 300, which is 500 - 200.
    info.nMax = std::max(0, box_.VertRange() - 1);
    info.nPage = static_cast<UINT>(std::max(0, box_.ClientRect().Height()));
    info.nPos = box_.VertPosition();
    SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
}

void Win32ScrollBoxWindow::UpdateState() {
    UpdateBar(SIF_RANGE | SIF_PAGE | SIF_POS);
    // This follows UpdateBar because SetScrollInfo can show or hide the bar by itself, and the
    // box's own choice must win.
    ShowScrollBar(Handle(), SB_VERT, box_.VertScrollBarVisible());
    Win32Window::UpdateState();
    // The focus frame lies on the client edge, outside the client area.
    RedrawWindow(Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void Win32ScrollBoxWindow::PaintFocusFrame() {
    RECT window;
    GetWindowRect(Handle(), &window);
    // A window DC has its origin at the window's corner, not the client area's, so the ring is
    // measured from the whole window's size.
    HDC dc = GetWindowDC(Handle());
    const COLORREF face = ToColorRef(box_.Color());
    const COLORREF black = ToColorRef(clBlack);
    for (const TRect& edge : TScrollBox::FocusRing(window.right - window.left, window.bottom - window.top))
        for (int y = edge.Top; y < edge.Bottom; ++y)
            for (int x = edge.Left; x < edge.Right; ++x)
                SetPixel(dc, x, y, TScrollBox::FocusRingDot(x, y) ? black : face);
    ReleaseDC(Handle(), dc);
}

void Win32ScrollBoxWindow::ScrollContents(int dx, int dy) {
    Win32Window::ScrollContents(dx, dy);
    UpdateBar(SIF_POS);
}

LRESULT Win32ScrollBoxWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCPAINT) {
        // The system draws the edge and the bar first; the other way round it would paint over the
        // ring.
        const LRESULT result = Win32Window::HandleMessage(message, wParam, lParam);
        if (box_.Focused())
            PaintFocusFrame();
        return result;
    }
    if (message != WM_VSCROLL)
        return Win32Window::HandleMessage(message, wParam, lParam);
    const int code = LOWORD(wParam);
    int position = HIWORD(wParam);
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
        // The message carries 16 bits of the position; for a longer range the bar has all of it.
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_TRACKPOS;
        // At position 70000 the message carries only 70000 - 65536 = 4464, while nTrackPos has the
        // full value.
        if (GetScrollInfo(Handle(), SB_VERT, &info) && info.nMax > 0xFFFF)
            position = info.nTrackPos;
    }
    // The bar is not moved here: its position changes once the box scrolls and ScrollContents
    // runs.
    CallCore([&] { box_.Perform(WM_VSCROLL, MakeScrollWParam(code, position), 0); });
    return 0;
}

bool Win32ScrollBoxWindow::AccessiblePartLocation(int, RECT& screen) const {
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    // A hidden bar has no location to report, so the caller gets false and `screen` is left
    // untouched.
    if (!GetScrollBarInfo(Handle(), OBJID_VSCROLL, &info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) != 0)
        return false;
    screen = info.rcScrollBar;
    return true;
}
