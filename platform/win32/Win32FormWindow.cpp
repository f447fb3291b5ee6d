#include "Win32Api.h"

#include "Win32FormWindow.h"

#include "CallCore.h"
#include "TCustomForm.h"
#include "Win32Convert.h"

Win32FormWindow::Win32FormWindow(Win32Backend& backend, TCustomForm& form)
    : Win32Window(backend, form), form_(form) {}

DWORD Win32FormWindow::Style() const {
    return FormStyle;
}

void Win32FormWindow::ApplyBounds() {
    RECT outer{0, 0, form_.ClientWidth(), form_.ClientHeight()};
    AdjustWindowRectEx(&outer, Style(), FALSE, ExStyle());
    applyingBounds_ = true;
    SetWindowPos(Handle(), nullptr, form_.Left(), form_.Top(), outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    applyingBounds_ = false;
}

void Win32FormWindow::UpdateState() {
    SetWindowTextW(Handle(), Widen(form_.Caption()).c_str());
    Win32Window::UpdateState();
}

LRESULT Win32FormWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            // The form decides: closing hides it, and closing the main form ends the application.
            CallCore([&] { form_.WindowCloseRequested(); });
            return 0;
        case WM_ACTIVATE: {
            const LRESULT result = Default(message, wParam, lParam);
            if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0)
                CallCore([&] { form_.WindowActivated(); });
            return result;
        }
        case WM_SIZE:
            if (!applyingBounds_ && wParam != SIZE_MINIMIZED)
                CallCore([&] { form_.WindowClientResized(LOWORD(lParam), HIWORD(lParam)); });
            return 0;
        case WM_MOVE:
            if (!applyingBounds_ && !IsIconic(Handle())) {
                RECT outer;
                GetWindowRect(Handle(), &outer);
                CallCore([&] { form_.WindowMoved(outer.left, outer.top); });
            }
            return 0;
        default:
            return Win32Window::HandleMessage(message, wParam, lParam);
    }
}
