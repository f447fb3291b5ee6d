#pragma once

#include "Win32Api.h"

#include "TPlatformMetrics.h"

// The system's resolution and its sizes at a resolution. The per-resolution calls exist from
// Windows 10 on; they are looked up at run time, so that an older system, which has only its own
// resolution, starts the program too.
class Win32Dpi {
public:
    // The resolution of the primary monitor, which new windows are made for.
    static UINT System();
    // The resolution `window` is shown at; the system's where the system cannot tell.
    static UINT OfWindow(HWND window);
    // What the system draws itself, at `dpi`: a window of `style`'s frame and caption, the sunken
    // edge of a scroll box, the width of a vertical scroll bar. A tab row's padding scales with the
    // resolution from the design's.
    static TPlatformMetrics Metrics(UINT dpi, DWORD formStyle);
    // One of the system's sizes (GetSystemMetrics' index) at `dpi`.
    static int Metric(int index, UINT dpi);
    // The outer frame of a window of `style` around `client`, at `dpi`.
    static RECT FrameAround(RECT client, DWORD style, DWORD exStyle, UINT dpi);
};
