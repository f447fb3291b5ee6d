/*
 * Answers text questions with fixed values and logs each one; FakeBackend returns the same glyph.
 */
#include "FakeTextRasterizer.h"

TGlyph FakeTextRasterizer::Glyph() {
    TGlyph glyph;
    glyph.Advance = GlyphAdvance;
    glyph.Width = GlyphWidth;
    glyph.Height = GlyphHeight;
    glyph.Mask.assign(static_cast<std::size_t>(GlyphWidth * GlyphHeight), 0);
    // Rows 2 to 10 each get one inked cell, at index row * 6 + 1: 13, 19 and so on to 61.
    for (int row = InkTop; row <= InkBottom; ++row)
        glyph.Mask[static_cast<std::size_t>(row * GlyphWidth + InkColumn)] = 1;
    return glyph;
}

TTextMetric FakeTextRasterizer::TextMetrics(const TFontDesc& font) {
    metricsAsked.push_back(font);
    return {textHeight, textAscent};
}

TGlyph FakeTextRasterizer::RasterizeGlyph(const TFontDesc& font, char32_t codePoint) {
    glyphsAsked.emplace_back(font, codePoint);
    return Glyph();
}
