#pragma once

#include "Win32Api.h"

// One WM_PAINT's device context, from BeginPaint to EndPaint on every path: a paint that raises still
// gives its DC back.
class Win32PaintScope {
public:
    explicit Win32PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~Win32PaintScope() { EndPaint(window_, &paint_); }
    Win32PaintScope(const Win32PaintScope&) = delete;
    Win32PaintScope& operator=(const Win32PaintScope&) = delete;

    // Null when the system gave no DC (nothing can be painted then).
    HDC Dc() const { return dc_; }
    const RECT& Exposed() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};
