#include "Win32Api.h"

#include "Win32BitmapPainter.h"

#include <algorithm>

#include "TBitmap.h"

namespace {
struct PaletteInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};
}  // namespace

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
    for (int i = 0; i < bitmap.PaletteSize(); ++i) {
        const TColor c = bitmap.PaletteColor(i);
        info.colors[i] = {static_cast<BYTE>(GetBValue(c)), static_cast<BYTE>(GetGValue(c)),
                          static_cast<BYTE>(GetRValue(c)), 0};
    }
    // A DIB's rows start on 4-byte boundaries; the bitmap's rows are packed. When its width is a
    // multiple of 4 the two layouts agree and one call paints each run of rows that lie together in
    // memory; otherwise each row is its own one-row DIB. Every call describes its first row as the DIB's top
    // row (source y 0): a top-down DIB read from another source row is taken from the wrong rows by some GDI
    // implementations.
    const int rowsPerCall = bitmap.Width() % 4 == 0 ? bottom - top : 1;
    const int width = right - left;
    for (int y = top; y < bottom;) {
        const TBitmap::LineRun run = bitmap.PeekLines(y - origin.y, std::min(rowsPerCall, bottom - y));
        info.header.biHeight = -run.rows;
        StretchDIBits(dc, left, y, width, run.rows, left - origin.x, 0, width, run.rows, run.pixels,
                      reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
        y += run.rows;
    }
}
