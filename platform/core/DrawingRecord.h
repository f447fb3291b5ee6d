#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <unordered_map>
#include <variant>
#include <vector>

#include "RasterOp.h"
#include "Rasterizer.h"

// What has been drawn on a bitmap, in drawing order, so that any band of rows can be drawn from a blank
// state by replaying the operations that touch it, and the whole bitmap by replaying them all.
//
// An operation is 8 bytes: a shape and the row it is drawn at. A shape is a line or a fill moved up to
// row 0: a chart draws a handful of shapes thousands of times at different rows, so a shape drawn
// recently is kept once and named again. A text is its own entry, with its glyphs' numbers.
//
// Each band of rows knows the first and the last operation that touch it; an operation over more than
// a few bands (a guide line down the whole chart) is listed apart instead, so that it does not stretch
// every band's range. A chart is drawn from the top down, so a band's range holds its own operations
// and a few of its neighbours', which draw nothing on it. The tables grow in deques: a tall chart's
// record is never copied as it grows. An operation is recorded whole or, when memory runs out, not at
// all.
class DrawingRecord {
public:
    static constexpr int kBandShift = 6;  // 64 rows a band
    static constexpr int kBandRows = 1 << kBandShift;

    DrawingRecord(int width, int height);

    // Records an operation that touches rows [top, bottom) (inside the bitmap, not empty).
    void Add(const LineOp& line, int top, int bottom);
    void Add(const FillOp& fill);
    // Records a text's glyphs in `ink`, their text cells from (x, y) on, each an advance after the one
    // before; the record keeps the glyphs alive. Returns the rows they touch, empty when none is inside
    // the bitmap (nothing is recorded then).
    TRect AddText(int x, int y, std::uint8_t ink, std::span<const GlyphHandle> glyphs);

    // Draws every operation that touches `band` into `window` (rows of that band at least), in order.
    void Replay(int band, const RowWindow& window) const;
    // Draws every operation into `window`, in order.
    void ReplayAll(const RowWindow& window) const;

    // Memory the record holds, in bytes.
    std::size_t Bytes() const;

private:
    using Shape = std::variant<LineOp, FillOp>;
    // A shape moved down `row` rows or, with kText in `what`, a text at row `row`.
    struct Operation {
        std::uint32_t what = 0;
        std::int32_t row = 0;
    };
    static constexpr std::uint32_t kText = 0x80000000;
    // Glyphs glyphIds_[first] onwards, the first one's left edge at column `left`.
    struct TextRun {
        int left = 0;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        std::uint8_t ink = 0;
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    std::uint32_t ShapeId(const Shape& shape);
    std::uint32_t GlyphId(const std::shared_ptr<const TGlyph>& glyph);
    void Record(Operation op, int top, int bottom);
    void Draw(Operation op, const RowWindow& window) const;
    void DrawText(const TextRun& text, int y, const RowWindow& window) const;

    int width_;
    int height_;
    std::deque<Operation> ops_;
    std::vector<Shape> shapes_;
    std::deque<TextRun> texts_;
    std::deque<std::uint32_t> glyphIds_;
    std::vector<std::uint32_t> firstOp_;  // per band, kNone when nothing touches it
    std::vector<std::uint32_t> lastOp_;
    std::vector<std::uint32_t> longOps_;
    std::vector<std::shared_ptr<const TGlyph>> glyphs_;
    std::unordered_map<const TGlyph*, std::uint32_t> glyphNumbers_;
    std::size_t glyphBytes_ = 0;  // the glyphs' own memory and their entries in glyphNumbers_
};
