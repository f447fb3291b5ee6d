#pragma once

// The drawing operations a bitmap records and replays, with their colours already resolved to palette
// indices: what a canvas call leaves on the pixels, and nothing of the canvas's state.

#include <cstdint>
#include <memory>

#include "TPen.h"
#include "Types.h"

// A line from `from` up to, not including, `to`, with the canvas's pen rules (see TCanvas).
struct LineOp {
    TPoint from;
    TPoint to;
    int penWidth = 1;
    std::uint8_t style = psSolid;  // a TPenStyle, kept in a byte: a record holds many lines
    std::uint8_t ink = 0;
    std::uint8_t paper = 0;
    bool opaqueGaps = false;  // the pattern's gaps take `paper`; otherwise they are left alone
    friend bool operator==(const LineOp&, const LineOp&) = default;
};

// A rectangle, already inside the bitmap, filled with one palette index.
struct FillOp {
    TRect rect;
    std::uint8_t index = 0;
    friend bool operator==(const FillOp&, const FillOp&) = default;
};

struct TGlyph;

// A glyph of a text: the drawer's own handle on it, alive for the drawing call. A record that keeps the
// glyph takes a share of it; a drawing done at once needs none.
using GlyphHandle = const std::shared_ptr<const TGlyph>*;
