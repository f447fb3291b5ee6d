#pragma once

// Text without a window system, for tests: fixed metrics and one predictable glyph for every
// character, so that the pixels of drawn text can be worked out by hand. It keeps a record of what
// it was asked.

#include <utility>
#include <vector>

#include "ITextRasterizer.h"

class FakeTextRasterizer : public ITextRasterizer {
public:
    // Every character: 6 px advance, a 6 x 13 cell at the text position, ink only in column 1 from
    // row 2 to row 10 inclusive.
    static constexpr int GlyphAdvance = 6;
    static constexpr int GlyphWidth = 6;
    static constexpr int GlyphHeight = 13;
    static constexpr int InkColumn = 1;
    static constexpr int InkTop = 2;
    static constexpr int InkBottom = 10;
    static TGlyph Glyph();

    // Settings; change them before the code under test asks.
    int textHeight = 13;
    int textAscent = 10;

    // What was asked, in order.
    std::vector<TFontDesc> metricsAsked;
    std::vector<std::pair<TFontDesc, char32_t>> glyphsAsked;

    TTextMetric TextMetrics(const TFontDesc& font) override;
    TGlyph RasterizeGlyph(const TFontDesc& font, char32_t codePoint) override;
};
