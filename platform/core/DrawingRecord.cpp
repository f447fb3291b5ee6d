#include "DrawingRecord.h"

#include <algorithm>
#include <limits>

#include "ITextRasterizer.h"

namespace {
// An operation over more bands than this is kept in one list for all bands: a line down the whole
// bitmap then costs one entry, not one per band.
constexpr int kLongBands = 4;

// An operation's first byte: its kind in the low two bits. A line's tag also holds its pen: whether
// the pattern's gaps are painted, whether it is one pixel wide, and its style.
enum Kind : std::uint8_t { kLine = 0, kFill = 1, kText = 2 };
constexpr std::uint8_t kKindMask = 3;
constexpr std::uint8_t kOpaqueGaps = 1 << 2;
constexpr std::uint8_t kThin = 1 << 3;
constexpr int kStyleShift = 4;

// Numbers take seven bits a byte, low bits first; signed ones are folded so that small magnitudes of
// either sign stay short.
void PutUnsigned(std::uint8_t*& out, std::uint64_t value) {
    while (value >= 0x80) {
        *out++ = static_cast<std::uint8_t>(value | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<std::uint8_t>(value);
}

void PutSigned(std::uint8_t*& out, long long value) {
    PutUnsigned(out, (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

std::uint64_t GetUnsigned(const std::uint8_t*& in) {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = *in++;
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            return value;
    }
}

long long GetSigned(const std::uint8_t*& in) {
    const std::uint64_t folded = GetUnsigned(in);
    return static_cast<long long>((folded >> 1) ^ (~(folded & 1) + 1));
}

int GetInt(const std::uint8_t*& in) {
    return static_cast<int>(GetSigned(in));
}

// Room for `more` elements, growing as push_back would, so that the pushes after it cannot fail.
template <class Vector>
void RoomFor(Vector& vector, std::size_t more) {
    if (vector.capacity() - vector.size() < more)
        vector.reserve(std::max(2 * vector.capacity(), vector.size() + more));
}
}  // namespace

DrawingRecord::DrawingRecord(int width, int height, int bandShift)
    : width_(width), height_(height), bandShift_(bandShift) {
    const auto bands = static_cast<std::size_t>((height + (1 << bandShift) - 1) >> bandShift);
    heads_.assign(bands, kNone);
    tails_.assign(bands, kNone);
}

// Room at the end of the record for an operation of at most `bytes`, in the last block when it has
// that much left, else in a new block: one of the usual size, or one of its own for a larger operation.
std::uint8_t* DrawingRecord::Reserve(std::size_t bytes) {
    const std::size_t blockBytes = blocks_.empty() ? 0 : kBlockBytes;
    if (used_ + bytes <= blockBytes)
        return blocks_.back().get() + used_;
    const std::size_t size = std::max(bytes, kBlockBytes);
    RoomFor(blocks_, 1);
    blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(size));
    blockBytes_ += size;
    used_ = 0;
    return blocks_.back().get();
}

// The index entries an operation over rows [top, bottom) may add, made room for in advance, so that
// recording it cannot fail half-way.
void DrawingRecord::ReserveIndex(int top, int bottom) {
    const int bands = ((bottom - 1) >> bandShift_) - (top >> bandShift_) + 1;
    if (bands > kLongBands) {
        RoomFor(longOps_, 1);
    } else {
        RoomFor(runs_, static_cast<std::size_t>(bands));
    }
}

// Records the operation written at the last Reserve() up to `end`, over rows [top, bottom).
void DrawingRecord::Commit(const std::uint8_t* end, int top, int bottom) {
    const std::uint8_t* start = blocks_.back().get() + used_;
    const auto position = static_cast<Position>(((blocks_.size() - 1) << kBlockShift) | used_);
    used_ += static_cast<std::size_t>(end - start);
    // An operation in a block of its own leaves no room after it.
    if (used_ > kBlockBytes)
        used_ = kBlockBytes;
    preceding_ = latest_;
    latest_ = position;
    Index(position, top, bottom);
}

void DrawingRecord::Add(const LineOp& line, int top, int bottom) {
    // A tag, two indices, a width and four coordinates of at most ten bytes each.
    std::uint8_t* out = Reserve(8 + 10 * 5);
    ReserveIndex(top, bottom);
    const bool thin = line.penWidth == 1;
    *out++ = static_cast<std::uint8_t>(kLine | (line.opaqueGaps ? kOpaqueGaps : 0) | (thin ? kThin : 0) |
                                       line.style << kStyleShift);
    *out++ = line.ink;
    if (line.opaqueGaps)
        *out++ = line.paper;
    if (!thin)
        PutUnsigned(out, static_cast<std::uint64_t>(line.penWidth - 1));
    PutSigned(out, line.from.X);
    PutSigned(out, line.from.Y);
    PutSigned(out, static_cast<long long>(line.to.X) - line.from.X);
    PutSigned(out, static_cast<long long>(line.to.Y) - line.from.Y);
    Commit(out, top, bottom);
}

void DrawingRecord::Add(const FillOp& fill) {
    std::uint8_t* out = Reserve(2 + 10 * 4);
    ReserveIndex(fill.rect.Top, fill.rect.Bottom);
    *out++ = kFill;
    *out++ = fill.index;
    PutUnsigned(out, static_cast<std::uint64_t>(fill.rect.Left));
    PutUnsigned(out, static_cast<std::uint64_t>(fill.rect.Top));
    PutUnsigned(out, static_cast<std::uint64_t>(fill.rect.Width()));
    PutUnsigned(out, static_cast<std::uint64_t>(fill.rect.Height()));
    Commit(out, fill.rect.Top, fill.rect.Bottom);
}

std::uint32_t DrawingRecord::GlyphId(const std::shared_ptr<const TGlyph>& glyph) {
    // Texts mostly use a few glyphs over and over: those are found without hashing.
    const std::size_t recent = std::min(glyphs_.size(), kRecentGlyphs);
    for (std::size_t i = 0; i < recent; ++i)
        if (glyphs_[i] == glyph)
            return static_cast<std::uint32_t>(i);
    // The record holds every glyph it has seen, so no other glyph can come to have the same address.
    const auto [found, added] =
        glyphIds_.try_emplace(glyph.get(), static_cast<std::uint32_t>(glyphs_.size()));
    if (added) {
        try {
            glyphs_.push_back(glyph);
        } catch (...) {
            glyphIds_.erase(found);
            throw;
        }
        glyphBytes_ += sizeof(TGlyph) + glyph->Mask.capacity() + 4 * sizeof(void*);
    }
    return found->second;
}

TRect DrawingRecord::AddText(int y, std::uint8_t ink, std::span<const GlyphPlacement> glyphs) {
    // The glyphs with a pixel inside the bitmap, and the rows they touch; the others draw nothing.
    std::vector<VisibleGlyph>& shown = shownScratch_;
    shown.clear();
    long long top = height_, bottom = 0;
    for (const GlyphPlacement& placement : glyphs) {
        const TGlyph& glyph = placement.Glyph();
        const long long left = placement.x + glyph.OriginX;
        const long long glyphTop = std::max<long long>(static_cast<long long>(y) + glyph.OriginY, 0);
        const long long glyphBottom =
            std::min<long long>(static_cast<long long>(y) + glyph.OriginY + glyph.Height, height_);
        if (left >= width_ || left + glyph.Width <= 0 || glyphTop >= glyphBottom || glyph.Width <= 0)
            continue;
        shown.push_back({GlyphId(*placement.handle), left});
        top = std::min(top, glyphTop);
        bottom = std::max(bottom, glyphBottom);
    }
    if (shown.empty())
        return {};
    const TRect rows{0, static_cast<int>(top), width_, static_cast<int>(bottom)};
    // A tag, an index, a row and a count, then a glyph and a column for each.
    std::uint8_t* out = Reserve(2 + 10 + 10 + shown.size() * (5 + 10));
    ReserveIndex(rows.Top, rows.Bottom);
    *out++ = kText;
    *out++ = ink;
    PutSigned(out, y);
    PutUnsigned(out, shown.size());
    for (const VisibleGlyph& glyph : shown) {
        PutUnsigned(out, glyph.id);
        PutSigned(out, glyph.left);
    }
    Commit(out, rows.Top, rows.Bottom);
    return rows;
}

void DrawingRecord::Index(Position op, int top, int bottom) {
    const int firstBand = top >> bandShift_;
    const int lastBand = (bottom - 1) >> bandShift_;
    if (lastBand - firstBand + 1 > kLongBands) {
        longOps_.push_back({op, top, bottom});
        return;
    }
    for (int band = firstBand; band <= lastBand; ++band) {
        const auto b = static_cast<std::size_t>(band);
        // The band's last run ends with the operation just before this one, in the same block: this
        // one extends it. A run never leaves its block, so the next operation of a run is always
        // right after the one before.
        if (tails_[b] != kNone && runs_[tails_[b]].last == preceding_ &&
            preceding_ >> kBlockShift == op >> kBlockShift) {
            runs_[tails_[b]].last = op;
            continue;
        }
        const auto run = static_cast<std::uint32_t>(runs_.size());
        runs_.push_back({op, op, kNone});
        if (tails_[b] == kNone) {
            heads_[b] = run;
        } else {
            runs_[tails_[b]].next = run;
        }
        tails_[b] = run;
    }
}

void DrawingRecord::Replay(int band, const RowWindow& window) const {
    const int bandTop = band << bandShift_;
    const int bandBottom = std::min(height_, bandTop + (1 << bandShift_));
    std::uint32_t run = heads_[static_cast<std::size_t>(band)];
    Position own = run == kNone ? kNone : runs_[run].first;
    std::size_t longOp = 0;
    // The band's own operations and the long ones are each in drawing order: merge them.
    while (true) {
        while (longOp < longOps_.size() &&
               (longOps_[longOp].bottom <= bandTop || longOps_[longOp].top >= bandBottom))
            ++longOp;
        const Position spanning = longOp < longOps_.size() ? longOps_[longOp].op : kNone;
        if (own == kNone && spanning == kNone)
            return;
        if (own < spanning) {
            const Position next = Draw(own, window);
            if (own == runs_[run].last) {
                run = runs_[run].next;
                own = run == kNone ? kNone : runs_[run].first;
            } else {
                own = next;
            }
        } else {
            Draw(spanning, window);
            ++longOp;
        }
    }
}

void DrawingRecord::DrawLast(const RowWindow& window) const {
    Draw(latest_, window);
}

DrawingRecord::Position DrawingRecord::Draw(Position op, const RowWindow& window) const {
    const std::size_t offset = op & (kBlockBytes - 1);
    const std::uint8_t* const start = blocks_[op >> kBlockShift].get() + offset;
    const std::uint8_t* in = start;
    const std::uint8_t tag = *in++;
    switch (tag & kKindMask) {
        case kLine: {
            LineOp line;
            line.opaqueGaps = (tag & kOpaqueGaps) != 0;
            line.style = static_cast<std::uint8_t>(tag >> kStyleShift);
            line.ink = *in++;
            if (line.opaqueGaps)
                line.paper = *in++;
            line.penWidth = (tag & kThin) != 0 ? 1 : static_cast<int>(GetUnsigned(in)) + 1;
            line.from.X = GetInt(in);
            line.from.Y = GetInt(in);
            line.to.X = static_cast<int>(line.from.X + GetSigned(in));
            line.to.Y = static_cast<int>(line.from.Y + GetSigned(in));
            rasterizer::DrawLine(window, line);
            break;
        }
        case kFill: {
            FillOp fill;
            fill.index = *in++;
            fill.rect.Left = static_cast<int>(GetUnsigned(in));
            fill.rect.Top = static_cast<int>(GetUnsigned(in));
            fill.rect.Right = fill.rect.Left + static_cast<int>(GetUnsigned(in));
            fill.rect.Bottom = fill.rect.Top + static_cast<int>(GetUnsigned(in));
            rasterizer::Fill(window, fill);
            break;
        }
        default: {
            const std::uint8_t ink = *in++;
            const int y = GetInt(in);
            for (std::uint64_t count = GetUnsigned(in); count > 0; --count) {
                const TGlyph& glyph = *glyphs_[GetUnsigned(in)];
                const long long left = GetSigned(in);
                rasterizer::DrawGlyph(window, glyph, left - glyph.OriginX, y, ink);
            }
            break;
        }
    }
    return static_cast<Position>(op + static_cast<Position>(in - start));
}

std::size_t DrawingRecord::Bytes() const {
    return blockBytes_ + blocks_.capacity() * sizeof(blocks_[0]) +
           (heads_.capacity() + tails_.capacity()) * sizeof(std::uint32_t) + runs_.capacity() * sizeof(Run) +
           longOps_.capacity() * sizeof(LongOp) + glyphs_.capacity() * sizeof(glyphs_[0]) + glyphBytes_ +
           shownScratch_.capacity() * sizeof(VisibleGlyph);
}

void DrawingRecord::Clear() {
    blocks_ = decltype(blocks_)();
    blockBytes_ = 0;
    used_ = 0;
    latest_ = kNone;
    preceding_ = kNone;
    glyphs_ = {};
    glyphIds_ = {};
    glyphBytes_ = 0;
    shownScratch_ = {};
    heads_.assign(heads_.size(), kNone);
    tails_.assign(tails_.size(), kNone);
    runs_ = {};
    longOps_ = {};
}
