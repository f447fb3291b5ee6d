#pragma once

// The pixel rules of the canvas, applied to a window of rows of a bitmap's pixels: every operation
// writes exactly the pixels it would write on the whole bitmap, restricted to the window. A bitmap
// drawn in bands, one window at a time, is therefore the same bitmap, pixel for pixel.

#include <cstdint>

#include "RasterOp.h"

struct TGlyph;

// Rows [Top, Bottom) of a Width x Height bitmap whose row 0 starts at Pixels. Nothing outside those
// rows is read or written.
struct RowWindow {
    std::uint8_t* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    int Top = 0;
    int Bottom = 0;
};

namespace rasterizer {

void DrawLine(const RowWindow& window, const LineOp& line);
void Fill(const RowWindow& window, const FillOp& fill);
// The glyph's set pixels in `ink`, its text cell's top-left at (x, y).
void DrawGlyph(const RowWindow& window, const TGlyph& glyph, long long x, int y, std::uint8_t ink);

}  // namespace rasterizer
