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
}  // namespace

DrawingRecord::DrawingRecord(int width, int height, int bandShift)
    : width_(width), height_(height), bandShift_(bandShift) {
    const auto bands = static_cast<std::size_t>((height + (1 << bandShift) - 1) >> bandShift);
    heads_.assign(bands, kNone);
    tails_.assign(bands, kNone);
}

DrawingRecord::Position DrawingRecord::Append(const Encoded& op, std::size_t bytes) {
    if (used_ + bytes > kBlockBytes) {
        blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(kBlockBytes));
        used_ = 0;
    }
    std::copy_n(op.begin(), bytes, blocks_.back().get() + used_);
    const auto position = static_cast<Position>(((blocks_.size() - 1) << kBlockShift) | used_);
    used_ += bytes;
    preceding_ = latest_;
    latest_ = position;
    return position;
}

void DrawingRecord::Add(const LineOp& line, int top, int bottom) {
    Encoded op;
    std::uint8_t* out = op.data();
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
    const Position position = Append(op, static_cast<std::size_t>(out - op.data()));
    lastAdded_.assign(1, position);
    Index(position, top, bottom);
}

void DrawingRecord::Add(const FillOp& fill) {
    Encoded op;
    std::uint8_t* out = op.data();
    *out++ = kFill;
    *out++ = fill.index;
    PutUnsigned(out, static_cast<std::uint64_t>(fill.rect.Left));
    PutUnsigned(out, static_cast<std::uint64_t>(fill.rect.Top));
    PutUnsigned(out, static_cast<std::uint64_t>(fill.rect.Width()));
    PutUnsigned(out, static_cast<std::uint64_t>(fill.rect.Height()));
    const Position position = Append(op, static_cast<std::size_t>(out - op.data()));
    lastAdded_.assign(1, position);
    Index(position, fill.rect.Top, fill.rect.Bottom);
}

std::uint32_t DrawingRecord::GlyphId(const std::shared_ptr<const TGlyph>& glyph) {
    // The record holds every glyph it has seen, so no other glyph can come to have the same address.
    const auto [found, added] =
        glyphIds_.try_emplace(glyph.get(), static_cast<std::uint32_t>(glyphs_.size()));
    if (added) {
        glyphs_.push_back(glyph);
        glyphBytes_ += sizeof(TGlyph) + glyph->Mask.capacity() + 4 * sizeof(void*);
    }
    return found->second;
}

TRect DrawingRecord::AddText(int y, std::uint8_t ink, std::span<const GlyphPlacement> glyphs) {
    long long top = height_, bottom = 0;
    lastAdded_.clear();
    Encoded op;
    std::uint8_t* out = op.data();
    std::size_t count = 0;
    long long opTop = height_, opBottom = 0;
    // Writes the glyphs gathered so far as one operation.
    const auto flush = [&](std::uint8_t* end) {
        std::uint8_t* header = op.data() + 2;
        PutSigned(header, y);
        *header++ = static_cast<std::uint8_t>(count);
        const Position position = Append(op, static_cast<std::size_t>(end - op.data()));
        lastAdded_.push_back(position);
        Index(position, static_cast<int>(opTop), static_cast<int>(opBottom));
    };
    // The header's y takes at most five bytes and the count one: the glyphs start after both.
    constexpr std::ptrdiff_t kHeaderBytes = 2 + 5 + 1;
    const auto restart = [&] {
        op[0] = kText;
        op[1] = ink;
        out = op.data() + kHeaderBytes;
        count = 0;
        opTop = height_;
        opBottom = 0;
    };
    restart();
    for (const GlyphPlacement& placement : glyphs) {
        const TGlyph& glyph = *placement.glyph;
        const long long left = placement.x + glyph.OriginX;
        const long long glyphTop = std::max<long long>(static_cast<long long>(y) + glyph.OriginY, 0);
        const long long glyphBottom =
            std::min<long long>(static_cast<long long>(y) + glyph.OriginY + glyph.Height, height_);
        // A glyph with no pixel inside the bitmap draws nothing; it is left out.
        if (left >= width_ || left + glyph.Width <= 0 || glyphTop >= glyphBottom || glyph.Width <= 0)
            continue;
        PutUnsigned(out, GlyphId(placement.glyph));
        PutSigned(out, left);
        opTop = std::min(opTop, glyphTop);
        opBottom = std::max(opBottom, glyphBottom);
        top = std::min(top, glyphTop);
        bottom = std::max(bottom, glyphBottom);
        if (++count == kGlyphsPerOp) {
            flush(out);
            restart();
        }
    }
    if (count > 0)
        flush(out);
    if (lastAdded_.empty())
        return {};
    return {0, static_cast<int>(top), width_, static_cast<int>(bottom)};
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
    for (const Position op : lastAdded_)
        Draw(op, window);
}

DrawingRecord::Position DrawingRecord::Draw(Position op, const RowWindow& window) const {
    const std::size_t offset = op & (kBlockBytes - 1);
    const std::uint8_t* const start = blocks_[op >> kBlockShift].get() + offset;
    const std::uint8_t* in = start;
    const std::uint8_t tag = *in++;
    const bool draw = window.Top < window.Bottom;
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
            if (draw)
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
            if (draw)
                rasterizer::Fill(window, fill);
            break;
        }
        default: {
            const std::uint8_t ink = *in++;
            const int y = GetInt(in);
            const std::uint8_t count = *in++;
            // The header's number may have taken fewer than the bytes kept for it.
            in = start + 2 + 5 + 1;
            for (std::uint8_t i = 0; i < count; ++i) {
                const TGlyph& glyph = *glyphs_[GetUnsigned(in)];
                const long long left = GetSigned(in);
                if (draw)
                    rasterizer::DrawGlyph(window, glyph, left - glyph.OriginX, y, ink);
            }
            break;
        }
    }
    return static_cast<Position>(op + static_cast<Position>(in - start));
}

std::size_t DrawingRecord::Bytes() const {
    return blocks_.size() * kBlockBytes + blocks_.capacity() * sizeof(blocks_[0]) +
           (heads_.capacity() + tails_.capacity()) * sizeof(std::uint32_t) + runs_.capacity() * sizeof(Run) +
           longOps_.capacity() * sizeof(LongOp) + lastAdded_.capacity() * sizeof(Position) +
           glyphs_.capacity() * sizeof(glyphs_[0]) + glyphBytes_;
}

void DrawingRecord::Clear() {
    blocks_ = decltype(blocks_)();
    used_ = kBlockBytes;
    lastAdded_ = {};
    latest_ = kNone;
    preceding_ = kNone;
    glyphs_ = {};
    glyphIds_ = {};
    glyphBytes_ = 0;
    heads_.assign(heads_.size(), kNone);
    tails_.assign(tails_.size(), kNone);
    runs_ = {};
    longOps_ = {};
}
