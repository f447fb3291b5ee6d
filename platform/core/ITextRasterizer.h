#pragma once

// Text as a canvas needs it: a font's metrics and its characters as pixel masks. The window system's
// back end provides one; a canvas is given the one it draws with when it is made.

#include <cstdint>
#include <vector>

#include "TFont.h"

struct TTextMetric {
    int Height = 0;  // ascent + descent
    int Ascent = 0;
};

// One character rendered without antialiasing: Mask holds Width x Height coverage bytes (0 or 1),
// placed at (OriginX, OriginY) relative to the top-left of the character's text cell.
struct TGlyph {
    int Advance = 0;
    int OriginX = 0;
    int OriginY = 0;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Mask;
};

class ITextRasterizer {
public:
    virtual ~ITextRasterizer() = default;

    virtual TTextMetric TextMetrics(const TFontDesc& font) = 0;
    virtual TGlyph RasterizeGlyph(const TFontDesc& font, char32_t codePoint) = 0;
};
