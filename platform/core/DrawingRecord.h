#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "RasterOp.h"
#include "Rasterizer.h"

// What has been drawn on a bitmap, in drawing order, indexed by the bands of rows each operation
// touches, so that any band can be drawn again from a blank state by replaying only the operations
// that touch it. Bands are 2^bandShift rows each.
//
// A tall chart is thousands of small operations, so each is kept in a few bytes: a tag with the pen's
// style, then its palette indices and coordinates as variable-length numbers, one after the other in
// blocks that are never moved. An operation's position in those blocks names it. Recording an
// operation records it whole or, when memory runs out, not at all.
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

    // Draws what the last Add or AddText recorded into `window`.
    void DrawLast(const RowWindow& window) const;

    // Memory the record holds, in bytes.
    std::size_t Bytes() const;
    // The most a record may hold: an operation's position must fit its 32 bits.
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 30;
    void Clear();

private:
    using Position = std::uint32_t;  // block << kBlockShift | offset inside the block
    static constexpr Position kNone = 0xFFFFFFFF;
    static constexpr int kBlockShift = 14;
    static constexpr std::size_t kBlockBytes = std::size_t{1} << kBlockShift;
    static constexpr std::size_t kRecentGlyphs = 16;

    // Operations first..last, all touching one band and all in one block, and the band's next such
    // run. Drawing mostly goes down the bitmap, so a band's operations mostly come one after another:
    // one run for all in a block.
    struct Run {
        Position first = 0;
        Position last = 0;
        std::uint32_t next = 0;
    };
    // An operation spanning many bands, listed once instead of in each of them.
    struct LongOp {
        Position op = 0;
        int top = 0;
        int bottom = 0;
    };

    std::uint8_t* Reserve(std::size_t bytes);
    void ReserveIndex(int top, int bottom);
    void Commit(const std::uint8_t* end, int top, int bottom);
    void Index(Position op, int top, int bottom);
    // Draws the operation at `op` and returns where the operation after it in its block would be.
    Position Draw(Position op, const RowWindow& window) const;
    std::uint32_t GlyphId(const std::shared_ptr<const TGlyph>& glyph);

    int width_;
    int height_;
    int bandShift_;
    // Blocks of kBlockBytes, or larger for an operation that needs more, alone in its block.
    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::size_t blockBytes_ = 0;
    std::size_t used_ = 0;        // bytes used in the last block
    Position latest_ = kNone;     // the operation recorded last
    Position preceding_ = kNone;  // and the one before it
    std::vector<std::shared_ptr<const TGlyph>> glyphs_;
    std::unordered_map<const TGlyph*, std::uint32_t> glyphIds_;
    std::size_t glyphBytes_ = 0;  // the glyphs' own memory and their entries in glyphIds_
    // A text's glyphs with a pixel inside the bitmap, gathered before it is written.
    struct VisibleGlyph {
        std::uint32_t id = 0;
        long long left = 0;
    };
    std::vector<VisibleGlyph> shownScratch_;
    std::vector<std::uint32_t> heads_;
    std::vector<std::uint32_t> tails_;
    std::vector<Run> runs_;
    std::vector<LongOp> longOps_;
};
