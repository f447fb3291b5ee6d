/*
 * Paints a panel in layers: the base class's pictures and background, then the centred caption,
 * then the bevel over both. UpdateState fetches the font before it invalidates the window, so the
 * next paint uses the current one.
 */
#include "Win32Api.h"

#include "Win32PanelWindow.h"

#include "TPanel.h"
#include "Win32Backend.h"
#include "Win32Convert.h"
#include "Win32SavedDC.h"

namespace {
void Line(HDC dc, TColor color, int x1, int y1, int x2, int y2) {
    HPEN pen = CreatePen(PS_SOLID, 1, ToColorRef(color));
    HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    // The pen must leave the DC before it is deleted, as GDI does not delete a selected pen.
    SelectObject(dc, previous);
    DeleteObject(pen);
}
}  // namespace

Win32PanelWindow::Win32PanelWindow(Win32Backend& backend, TPanel& panel)
    : Win32Window(backend, panel), panel_(panel) {}

void Win32PanelWindow::UpdateState() {
    // The font cache owns this handle, so the panel must not delete it.
    font_ = backend_.Fonts().Get(panel_.Font()->Desc());
    Win32Window::UpdateState();
}

void Win32PanelWindow::Paint(HDC dc, const RECT& exposed) {
    PaintClient(dc, exposed);
    RECT client;
    GetClientRect(Handle(), &client);
    const std::wstring caption = Widen(panel_.Caption());
    {
        const Win32SavedDC saved(dc);
        SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ToColorRef(panel_.Font()->Color()));
        // DT_VCENTER works only with DT_SINGLELINE, and DT_NOPREFIX shows an ampersand as typed.
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &client,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (panel_.BevelOuter() == bvNone)
        return;
    // A style other than bvNone and bvRaised is drawn lowered, with the two colours swapped.
    const bool raised = panel_.BevelOuter() == bvRaised;
    const TColor light = raised ? clBtnHighlight : clBtnShadow;
    const TColor dark = raised ? clBtnShadow : clBtnHighlight;
    const int r = client.right - 1;
    const int b = client.bottom - 1;
    // LineTo leaves out the end point, so each edge runs one past its last pixel.
    Line(dc, light, 0, 0, r + 1, 0);
    Line(dc, light, 0, 0, 0, b + 1);
    // The dark edges come last and so own the top-right and bottom-left corners, which the light
    // edges also covered.
    Line(dc, dark, 0, b, r + 1, b);
    Line(dc, dark, r, 0, r, b + 1);
}
