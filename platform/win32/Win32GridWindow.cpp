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
// While the grid has the focus its indicator column marks the current record's row (the first, where
// a record would show) with a small black arrow pointing right, so the user sees which control has
// the focus, and so takes the wheel.
void IndicatorArrow(HDC dc, const RECT& row) {
    const LONG x = row.left + std::max<LONG>(0, (row.right - row.left - 4) / 2);
    const LONG y = row.top + std::max<LONG>(0, (row.bottom - row.top - 7) / 2);
    for (LONG i = 0; i < 4; ++i)
        Fill(dc, {x + i, y + i, x + i + 1, y + 7 - i}, clWindowText);
}
}  // namespace

Win32GridWindow::Win32GridWindow(Win32Backend& backend, TDBGrid& grid)
    : Win32Window(backend, grid), grid_(grid) {}

DWORD Win32GridWindow::Style() const {
    return Win32Window::Style() | WS_TABSTOP;
}

int Win32GridWindow::TitleHeight() const {
    return backend_.Fonts().Metrics(grid_.TitleFont()->Desc()).Height + 4;
}

void Win32GridWindow::UpdateState() {
    if (grid_.Focused())
        inputMethod_.Activate(Widen(grid_.ImeName()));
    else
        inputMethod_.Restore();
    Win32Window::UpdateState();
}

void Win32GridWindow::Paint(HDC dc, const RECT& exposed) {
    RECT client;
    GetClientRect(Handle(), &client);
    Fill(dc, exposed, grid_.Color());
    const TDBGridOptions options = grid_.Options();
    const int titleHeight = (options & dgTitles) != 0 ? TitleHeight() : 0;
    const int indicatorWidth = (options & dgIndicator) != 0 ? IndicatorWidth : 0;
    if (titleHeight > 0) {
        if (indicatorWidth > 0)
            TitleCell(dc, {0, 0, indicatorWidth, titleHeight});
        TitleCell(dc, {indicatorWidth, 0, indicatorWidth + ColumnWidth, titleHeight});
    }
    if (indicatorWidth > 0 && grid_.Focused())
        IndicatorArrow(dc, {0, titleHeight, indicatorWidth, titleHeight + TitleHeight()});
    if ((options & dgColLines) != 0) {
        // The column's right edge runs down the whole grid, as its cells would.
        RECT line{indicatorWidth + ColumnWidth, titleHeight, indicatorWidth + ColumnWidth + 1, client.bottom};
        Fill(dc, line, clSilver);
    }
}
