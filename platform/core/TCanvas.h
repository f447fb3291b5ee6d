#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ITextRasterizer.h"
#include "RasterOp.h"
#include "TBrush.h"
#include "TFont.h"
#include "TObject.h"
#include "TPen.h"
#include "Types.h"

class TBitmap;

// Draws on a bitmap with these pixel rules:
// - LineTo draws from the pen position up to, but not including, the end point, then moves there.
// - A patterned pen (psDot: one on, one off) restarts its pattern at each line's first pixel and paints
//   the gaps with the brush colour, as does an opaque background.
// - TextOut puts the text cell's top-left at the point, over a box of the brush colour as wide as the
//   text's advance and as tall as the font's height, and leaves the pen at the end of the text.
// Everything is clipped to the bitmap. Text comes from the rasteriser the canvas is made with; the
// bitmap and the rasteriser must outlive the canvas.
class TCanvas : public TObject {
public:
    TCanvas(TBitmap& bitmap, ITextRasterizer& text);
    ~TCanvas() override;

    String ClassName() const override { return "TCanvas"; }

    TPen* Pen() { return &pen_; }
    TBrush* Brush() { return &brush_; }
    TFont* Font() { return &font_; }
    TPoint PenPos() const { return penPos_; }

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void TextOut(int x, int y, const String& text);
    void FillRect(const TRect& rect);

    int TextWidth(const String& text);
    int TextHeight(const String& text);

private:
    const std::shared_ptr<const TGlyph>& Glyph(char32_t codePoint);
    const TTextMetric& Metrics();
    void RefreshFontCache();
    void DrawLine(TPoint from, TPoint to);

    TBitmap& bitmap_;
    ITextRasterizer& text_;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    TPoint penPos_;

    bool fontCacheValid_ = false;
    TTextMetric metrics_;
    // Shared with the bitmap's record of drawn text, which may outlive a font change.
    std::unordered_map<char32_t, std::shared_ptr<const TGlyph>> glyphs_;
    // The same glyphs for ASCII, found without hashing: labels are mostly digits.
    std::array<const std::shared_ptr<const TGlyph>*, 128> asciiGlyphs_{};
    std::vector<GlyphHandle> glyphRun_;  // scratch for TextOut
};
