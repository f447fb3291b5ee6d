/*
 * Draws the data grid with GDI and ties the input method to the focus. UpdateState stores the
 * measured title height, switches the input method on or back, then has the base class invalidate
 * the window. The Paint that follows works from the stored height and layers its pieces over a
 * filled background.
 */
#include "Win32Api.h"

#include "Win32GridWindow.h"

#include <algorithm>

#include "TDBGrid.h"
#include "Win32Backend.h"
#include "Win32Convert.h"

namespace {
void Fill(HDC dc, const RECT& rect, TColor color) {
    HBRUSH brush = CreateSolidBrush(ToColorRef(color));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// A title cell: button face with a raised edge.
void TitleCell(HDC dc, RECT cell) {
    Fill(dc, cell, clBtnFace);
    DrawEdge(dc, &cell, BDR_RAISEDINNER, BF_RECT);
}
}  // namespace

Win32GridWindow::Win32GridWindow(Win32Backend& backend, TDBGrid& grid)
    : Win32Window(backend, grid), grid_(grid) {}

DWORD Win32GridWindow::Style() const {
    return Win32Window::Style() | WS_TABSTOP;
}

void Win32GridWindow::UpdateState() {
    titleHeight_ = grid_.TitleRowHeight();
    // State updates can repeat: Activate does nothing while a switch is in force, and Restore does
    // nothing without one.
    if (grid_.Focused())
        inputMethod_.Activate(Widen(grid_.ImeName()));
    else
        inputMethod_.Restore();
    Win32Window::UpdateState();
}

void Win32GridWindow::Paint(HDC dc, const RECT& exposed) {
    RECT client;
    GetClientRect(Handle(), &client);
    // The base class answers WM_ERASEBKGND without erasing, so this fill must come before
    // everything else.
    Fill(dc, exposed, grid_.Color());
    const TDBGridOptions options = grid_.Options();
    const int titleHeight = (options & dgTitles) != 0 ? titleHeight_ : 0;
    const int indicatorWidth = (options & dgIndicator) != 0 ? grid_.IndicatorWidth() : 0;
    const int columnRight = indicatorWidth + grid_.DefaultColumnWidth();
    if (titleHeight > 0) {
        if (indicatorWidth > 0)
            TitleCell(dc, {0, 0, indicatorWidth, titleHeight});
        TitleCell(dc, {indicatorWidth, 0, columnRight, titleHeight});
    }
    // The arrow's row is titleHeight_ tall even with titles off: at 20 it spans 20 to 40 with
    // titles, 0 to 20 without.
    if (indicatorWidth > 0 && grid_.Focused())
        for (const TRect& column :
             grid_.IndicatorArrow({0, titleHeight, indicatorWidth, titleHeight + titleHeight_}))
            Fill(dc, ToRect(column), clWindowText);
    if ((options & dgColLines) != 0) {
        // The column's right edge runs down the whole grid, as its cells would.
        RECT line{columnRight, titleHeight, columnRight + 1, client.bottom};
        Fill(dc, line, clSilver);
    }
}
