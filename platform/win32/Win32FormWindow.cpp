#include "Win32Api.h"

#include "Win32FormWindow.h"

#include "CallCore.h"
#include "TCustomForm.h"
#include "Win32Backend.h"
#include "Win32Convert.h"
#include "Win32Dpi.h"

Win32FormWindow::Win32FormWindow(Win32Backend& backend, TCustomForm& form)
    : Win32Window(backend, form), form_(form) {}

DWORD Win32FormWindow::Style() const {
    return FormStyle;
}

void Win32FormWindow::ApplyBounds() {
    // At the resolution the form is laid out for, which during WM_DPICHANGED is already the new one.
    const RECT outer = Win32Dpi::FrameAround(RECT{0, 0, form_.ClientWidth(), form_.ClientHeight()}, Style(),
                                             ExStyle(), static_cast<UINT>(backend_.Metrics().PixelsPerInch));
    applyingBounds_ = true;
    SetWindowPos(Handle(), nullptr, form_.Left(), form_.Top(), outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    applyingBounds_ = false;
}

void Win32FormWindow::ApplyIcons(UINT dpi) {
    const struct {
        WPARAM which;
        int widthMetric;
        int heightMetric;
    } icons[] = {{ICON_BIG, SM_CXICON, SM_CYICON}, {ICON_SMALL, SM_CXSMICON, SM_CYSMICON}};
    for (const auto& icon : icons) {
        const HICON handle = ProgramIcon(GetModuleHandleW(nullptr), Win32Dpi::Metric(icon.widthMetric, dpi),
                                         Win32Dpi::Metric(icon.heightMetric, dpi));
        if (handle != nullptr)
            SendMessageW(Handle(), WM_SETICON, icon.which, reinterpret_cast<LPARAM>(handle));
    }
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
        case WM_DPICHANGED: {
            // The window is now on a monitor of another resolution (or its monitor's scale changed):
            // the system suggests the frame that keeps it in place at the new size.
            const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
            const UINT dpi = HIWORD(wParam);
            backend_.SetResolution(dpi);
            ApplyIcons(dpi);
            CallCore([&] {
                form_.WindowResolutionChanged(
                    static_cast<int>(dpi),
                    TRect{suggested.left, suggested.top, suggested.right, suggested.bottom});
                // The frame the system drew may differ from its metrics for the new resolution (a
                // system that does not rescale frames): the client area it left is the one to lay out.
                RECT client;
                GetClientRect(Handle(), &client);
                if (client.right != form_.ClientWidth() || client.bottom != form_.ClientHeight())
                    form_.WindowClientResized(client.right, client.bottom);
            });
            return 0;
        }
        default:
            return Win32Window::HandleMessage(message, wParam, lParam);
    }
}
