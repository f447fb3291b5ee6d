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

// What has been drawn on a bitmap, in drawing order, indexed by the bands of rows each operation
// touches, so that any band can be drawn again from a blank state by replaying only the operations
// that touch it. Bands are 2^bandShift rows each.
class DrawingRecord {
public:
    DrawingRecord(int width, int height, int bandShift);

    // Records an operation that touches rows [top, bottom) (inside the bitmap, not empty).
    void Add(const LineOp& line, int top, int bottom);
    void Add(const FillOp& fill);
    // Records a text's glyphs in `ink` at row `y`, keeping the glyphs alive. Returns the rows they touch,
    // empty when none is inside the bitmap (nothing is recorded then).
    TRect AddText(int y, std::uint8_t ink, std::span<const GlyphPlacement> glyphs);

    // Draws every recorded operation that touches `band` into `window`, in drawing order.
    void Replay(int band, const RowWindow& window) const;

    // Draws one recorded operation (the last one added, for instance) into `window`.
    void DrawLast(const RowWindow& window) const;

    // Memory the record holds, in bytes.
    std::size_t Bytes() const;
    void Clear();

private:
    // A text's glyphs, a run of `placements_`.
    struct TextRun {
        int y = 0;
        std::uint8_t ink = 0;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    struct Placed {
        std::uint32_t glyph = 0;
        int left = 0;  // of the glyph's box, which lies at least partly inside the bitmap's columns
    };
    // Operations first..last, all touching one band, and the band's next such run. Drawing mostly goes
    // down the bitmap, so a band's operations mostly come one after another: one run for all.
    struct Run {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        std::uint32_t next = 0;
    };
    // An operation spanning many bands, listed once instead of in each of them.
    struct LongOp {
        std::uint32_t op = 0;
        int top = 0;
        int bottom = 0;
    };
    using Op = std::variant<LineOp, FillOp, TextRun>;

    void Index(int top, int bottom);
    void Draw(const Op& op, const RowWindow& window) const;
    std::uint32_t GlyphId(const std::shared_ptr<const TGlyph>& glyph);

    int width_;
    int height_;
    int bandShift_;
    // Deques: a growing record never holds twice its size while it moves to a larger block.
    std::deque<Op> ops_;
    std::deque<Placed> placements_;
    std::vector<std::shared_ptr<const TGlyph>> glyphs_;
    std::unordered_map<const TGlyph*, std::uint32_t> glyphIds_;
    std::size_t glyphBytes_ = 0;  // the glyphs' own memory and their entries in glyphIds_
    std::vector<std::uint32_t> heads_;
    std::vector<std::uint32_t> tails_;
    std::deque<Run> runs_;
    std::vector<LongOp> longOps_;
};
