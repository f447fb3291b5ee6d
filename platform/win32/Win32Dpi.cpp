/*
 * Answers resolution and size questions with the per-resolution functions of user32 where they
 * exist, and with the older system-wide ones otherwise. Each function is looked up once, at its
 * first use, and the result, null included, is kept in a static.
 */
#include "Win32Dpi.h"

#include "SysUtils.h"

namespace {
// Null when user32 does not export the name. The cast is unchecked, so Function must match the
// real signature and calling convention.
template <typename Function>
Function User32Function(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

int Win32Dpi::Metric(int index, UINT dpi) {
    using MetricForDpi = int(WINAPI*)(int, UINT);
    static const auto metricForDpi = User32Function<MetricForDpi>("GetSystemMetricsForDpi");
    return metricForDpi != nullptr ? metricForDpi(index, dpi) : GetSystemMetrics(index);
}

UINT Win32Dpi::System() {
    using DpiForSystem = UINT(WINAPI*)();
    static const auto dpiForSystem = User32Function<DpiForSystem>("GetDpiForSystem");
    if (dpiForSystem != nullptr)
        return dpiForSystem();
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

UINT Win32Dpi::OfWindow(HWND window) {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto dpiForWindow = User32Function<DpiForWindow>("GetDpiForWindow");
    // Zero stands for a missing function, a null window or a failed call, and all three fall back
    // to the system's resolution.
    const UINT dpi = dpiForWindow != nullptr && window != nullptr ? dpiForWindow(window) : 0;
    return dpi > 0 ? dpi : System();
}

RECT Win32Dpi::FrameAround(RECT client, DWORD style, DWORD exStyle, UINT dpi) {
    using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = User32Function<AdjustForDpi>("AdjustWindowRectExForDpi");
    if (adjustForDpi != nullptr)
        adjustForDpi(&client, style, FALSE, exStyle, dpi);
    else
        AdjustWindowRectEx(&client, style, FALSE, exStyle);
    return client;
}

TPlatformMetrics Win32Dpi::Metrics(UINT dpi, DWORD formStyle) {
    TPlatformMetrics metrics;
    // Around an empty client area the rectangle is the frame alone. With left -8, top -31 and
    // bottom 8, FrameWidth is 8 and CaptionHeight is 31 - 8 = 23, the top border being taken as
    // thick as the bottom one.
    const RECT frame = FrameAround(RECT{0, 0, 0, 0}, formStyle, 0, dpi);
    metrics.PixelsPerInch = static_cast<int>(dpi);
    metrics.FrameWidth = -frame.left;
    metrics.CaptionHeight = -frame.top - frame.bottom;
    metrics.ScrollBoxBorder = Metric(SM_CXEDGE, dpi);
    metrics.ScrollBarWidth = Metric(SM_CXVSCROLL, dpi);
    // The default-constructed value is the padding at 96 dpi, so 144 dpi gives one and a half
    // times as much.
    metrics.TabPadding =
        MulDiv(TPlatformMetrics{}.TabPadding, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
    return metrics;
}
