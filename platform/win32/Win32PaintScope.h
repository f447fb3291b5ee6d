#pragma once

#include "Win32Api.h"

// One WM_PAINT's device context, from BeginPaint to EndPaint, with the DC's state (selected objects,
// clipping) saved at the start and restored before the end on every path. A paint that raises still
// validates what it was asked to paint, so the system does not send the same WM_PAINT again and again
// while the failure is being reported.
class Win32PaintScope {
public:
    explicit Win32PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {
        saved_ = dc_ != nullptr ? SaveDC(dc_) : 0;
    }
    ~Win32PaintScope() {
        if (saved_ != 0)
            RestoreDC(dc_, saved_);
        EndPaint(window_, &paint_);
    }
    Win32PaintScope(const Win32PaintScope&) = delete;
    Win32PaintScope& operator=(const Win32PaintScope&) = delete;

    // Null when the system gave no DC (nothing can be painted then).
    HDC Dc() const { return dc_; }
    const RECT& Exposed() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
    int saved_ = 0;
};
