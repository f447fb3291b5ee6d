#include "Win32Api.h"

#include "Win32BitmapPainter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "TBitmap.h"

namespace {
struct PaletteInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};
// Windows runs little-endian: an RGBQUAD (blue, green, red, reserved) reads as the word 0x00RRGGBB.
static_assert(sizeof(RGBQUAD) == sizeof(std::uint32_t));

StretchDibFunction stretchDib = &::StretchDIBits;
}  // namespace

StretchDibFunction SetStretchDib(StretchDibFunction stretch) {
    return std::exchange(stretchDib, stretch != nullptr ? stretch : &::StretchDIBits);
}

void PaintBitmap(HDC dc, const TBitmap& bitmap, POINT origin, const RECT& exposed) {
    const int left = std::max<int>(exposed.left, origin.x);
    const int top = std::max<int>(exposed.top, origin.y);
    const int right = std::min<int>(exposed.right, origin.x + bitmap.Width());
    const int bottom = std::min<int>(exposed.bottom, origin.y + bitmap.Height());
    if (right <= left || bottom <= top)
        return;

    PaletteInfo info{};
    info.header.biSize = sizeof(info.header);
    info.header.biWidth = bitmap.Width();
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = static_cast<DWORD>(bitmap.PaletteSize());
    const std::array<std::uint32_t, 256> colors = bitmap.PaletteArgb(0);
    std::memcpy(info.colors, colors.data(), sizeof info.colors);
    // Each call describes its run's first row as the DIB's top row (source y 0): a top-down DIB read
    // from another source row is taken from the wrong rows by some GDI implementations.
    const int width = right - left;
    for (int y = top; y < bottom;) {
        const TBitmap::LineRun run = bitmap.PeekLines(y - origin.y, bottom - y);
        info.header.biHeight = -run.rows;
        stretchDib(dc, left, y, width, run.rows, left - origin.x, 0, width, run.rows, run.pixels,
                   reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
        y += run.rows;
    }
}
