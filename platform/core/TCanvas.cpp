/*
 * Turns pen, brush and font state into clipped operations on the bitmap: colours become palette
 * indices, shapes and glyph runs go to Draw or DrawText, and Changed then reports the touched
 * area. Text passes through a glyph cache that a font change only marks stale; it is emptied, and
 * the metrics fetched again, at the next Metrics or Glyph call. LineTo and TextOut move the pen
 * even when nothing visible is drawn.
 */
#include "TCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "IBackend.h"
#include "TBitmap.h"

TCanvas::TCanvas(TBitmap& bitmap, ITextRasterizer& text) : bitmap_(bitmap), text_(text) {
    // A new canvas writes in the system's font at the screen's resolution: its size in points is the
    // design's, its height in pixels the screen's.
    font_.SetHeight(MulDiv(font_.Height(), ScreenPixelsPerInch(), TFont::PixelsPerInch));
    font_.OnChange = [this] { fontCacheValid_ = false; };
}

TCanvas::~TCanvas() = default;

void TCanvas::MoveTo(int x, int y) {
    penPos_ = {x, y};
}

void TCanvas::LineTo(int x, int y) {
    const TPoint from = penPos_;
    penPos_ = {x, y};
    if (pen_.Style() == psClear)
        return;
    DrawLine(from, {x, y});
}

void TCanvas::DrawLine(TPoint from, TPoint to) {
    LineOp line{from, to, pen_.Width(), static_cast<std::uint8_t>(pen_.Style()),
                bitmap_.ColorIndex(pen_.Color())};
    line.opaqueGaps = pen_.Style() != psSolid && brush_.Style() == bsSolid;
    // The brush colour is looked up only when gaps are painted, so a solid line takes no palette
    // entry for it.
    if (line.opaqueGaps)
        line.paper = bitmap_.ColorIndex(brush_.Color());
    // A pen 3 wide gives half = 1, so a horizontal line at y = 5 touches rows 4 to 6: Top is 5 - 1
    // = 4 and Bottom, exclusive, 5 + 3 - 1 = 7.
    const int half = (line.penWidth - 1) / 2;
    // The box around the whole line, widened by the pen, bounds what may change.
    const auto lo = [](int a, int b) { return static_cast<long long>(std::min(a, b)); };
    const auto hi = [](int a, int b) { return static_cast<long long>(std::max(a, b)); };
    // Sums are clamped while still 64-bit, so ends near the int limits cannot overflow. A line
    // wholly off one side gets both edges clamped to the same value, which makes the box empty.
    const auto clamp = [](long long v, int limit) {
        return static_cast<int>(std::clamp<long long>(v, 0, limit));
    };
    const TRect touched{clamp(lo(from.X, to.X) - half, bitmap_.Width()),
                        clamp(lo(from.Y, to.Y) - half, bitmap_.Height()),
                        clamp(hi(from.X, to.X) + line.penWidth - half, bitmap_.Width()),
                        clamp(hi(from.Y, to.Y) + line.penWidth - half, bitmap_.Height())};
    if (touched.IsEmpty())
        return;
    bitmap_.Draw(line, touched.Top, touched.Bottom);
    bitmap_.Changed(touched);
}

void TCanvas::FillRect(const TRect& rect) {
    const TRect clipped = rect.Intersect({0, 0, bitmap_.Width(), bitmap_.Height()});
    if (clipped.IsEmpty())
        return;
    bitmap_.Draw(FillOp{clipped, bitmap_.ColorIndex(brush_.Color())});
    bitmap_.Changed(clipped);
}

void TCanvas::RefreshFontCache() {
    if (fontCacheValid_)
        return;
    // Both containers must be emptied together: asciiGlyphs_ points at elements of glyphs_ and
    // would dangle otherwise.
    glyphs_.clear();
    asciiGlyphs_.fill(nullptr);
    metrics_ = text_.TextMetrics(font_.Desc());
    // Set last, so that if fetching the metrics throws, the next call tries again.
    fontCacheValid_ = true;
}

const TTextMetric& TCanvas::Metrics() {
    RefreshFontCache();
    return metrics_;
}

const std::shared_ptr<const TGlyph>& TCanvas::Glyph(char32_t codePoint) {
    RefreshFontCache();
    const bool ascii = codePoint < asciiGlyphs_.size();
    if (ascii && asciiGlyphs_[codePoint] != nullptr)
        return *asciiGlyphs_[codePoint];
    auto found = glyphs_.find(codePoint);
    if (found == glyphs_.end())
        found = glyphs_
                    .emplace(codePoint,
                             std::make_shared<const TGlyph>(text_.RasterizeGlyph(font_.Desc(), codePoint)))
                    .first;
    // Elements of an unordered map stay where they are until erased.
    if (ascii)
        asciiGlyphs_[codePoint] = &found->second;
    return found->second;
}

int TCanvas::TextWidth(const String& text) {
    long long width = 0;
    for (std::size_t i = 0; i < text.size();)
        width += Glyph(NextUtf8(text, i))->Advance;
    return static_cast<int>(std::min<long long>(width, 1 << 30));
}

int TCanvas::TextHeight(const String&) {
    return Metrics().Height;
}

void TCanvas::TextOut(int x, int y, const String& text) {
    // Measuring comes first and rasterises any glyph not yet cached, so the loop that fills
    // glyphRun_ below only looks glyphs up.
    const int width = TextWidth(text);
    // The far edges in 64 bits, held at the int limit: text placed near it must not wrap round.
    const auto farEdge = [](int from, int size) {
        return static_cast<int>(
            std::min<long long>(static_cast<long long>(from) + size, std::numeric_limits<int>::max()));
    };
    const TRect box{x, y, farEdge(x, width), farEdge(y, Metrics().Height)};
    const TRect surface{0, 0, bitmap_.Width(), bitmap_.Height()};
    // Text off the surface returns before any ColorIndex call, so it uses up no palette entries.
    if (box.Intersect(surface).IsEmpty()) {
        penPos_ = {box.Right, y};
        return;
    }
    // The background goes down before the glyphs, which would be covered otherwise; with bsClear
    // the old pixels stay behind the text.
    if (brush_.Style() == bsSolid)
        bitmap_.Draw(FillOp{box.Intersect(surface), bitmap_.ColorIndex(brush_.Color())});
    const std::uint8_t ink = bitmap_.ColorIndex(font_.Color());
    glyphRun_.clear();
    for (std::size_t i = 0; i < text.size();)
        glyphRun_.push_back(&Glyph(NextUtf8(text, i)));
    bitmap_.DrawText(x, y, ink, glyphRun_);
    penPos_ = {box.Right, y};
    const TRect changed = box.Intersect(surface);
    if (!changed.IsEmpty())
        bitmap_.Changed(changed);
}
