#pragma once

// The pixel rules of the canvas, applied to a window of rows of a bitmap's pixels: every operation
// writes exactly the pixels it would write on the whole bitmap, restricted to the window. A bitmap
// drawn in bands, one window at a time, is therefore the same bitmap, pixel for pixel.

#include <cstdint>

#include "RasterOp.h"

struct TGlyph;

// Rows [Top, Bottom) of a Width x Height bitmap, row Top starting at Pixels and each row Stride bytes
// after the one before: the bitmap's own memory, or a buffer holding just those rows. Nothing outside
// those rows, nor past Width in a row, is read or written.
struct RowWindow {
    std::uint8_t* Pixels = nullptr;
    int Width = 0;
    int Stride = 0;
    int Height = 0;
    int Top = 0;
    int Bottom = 0;

    // Row y, one of [Top, Bottom).
    std::uint8_t* Row(long long y) const {
        return Pixels + static_cast<std::ptrdiff_t>(y - Top) * static_cast<std::ptrdiff_t>(Stride);
    }
};

namespace rasterizer {

void DrawLine(const RowWindow& window, const LineOp& line);
void Fill(const RowWindow& window, const FillOp& fill);
// The glyph's set pixels in `ink`, its text cell's top-left at (x, y).
void DrawGlyph(const RowWindow& window, const TGlyph& glyph, long long x, int y, std::uint8_t ink);

}  // namespace rasterizer
