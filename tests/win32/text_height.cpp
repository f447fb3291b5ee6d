// Prints the screen's resolution and the text height of "MS Sans Serif" 8 point at it (-11 px at 96
// pixels per inch, in proportion elsewhere): what a window laid out at that resolution scales by.

#include <windows.h>

#include <cstdio>

int main() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    const HFONT font = CreateFontW(-(11 * dpi / 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    const HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    const BOOL measured = GetTextMetricsW(screen, &metrics);
    SelectObject(screen, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    if (!measured)
        return 1;
    std::printf("dpi %d text-height %ld\n", dpi, metrics.tmHeight);
    return 0;
}
