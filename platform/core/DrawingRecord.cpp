#include "DrawingRecord.h"

#include <algorithm>
#include <limits>

#include "ITextRasterizer.h"

namespace {
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// An operation over more bands than this is kept in one list for all bands: a line down the whole
// bitmap then costs one entry, not one per band.
constexpr int kLongBands = 4;

template <class... Visitors>
struct Overloaded : Visitors... {
    using Visitors::operator()...;
};
// Spelled out for compilers without aggregate deduction (clang 14).
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;
}  // namespace

DrawingRecord::DrawingRecord(int width, int height, int bandShift)
    : width_(width), height_(height), bandShift_(bandShift) {
    const auto bands = static_cast<std::size_t>((height + (1 << bandShift) - 1) >> bandShift);
    heads_.assign(bands, kNone);
    tails_.assign(bands, kNone);
}

void DrawingRecord::Add(const LineOp& line, int top, int bottom) {
    ops_.emplace_back(line);
    Index(top, bottom);
}

void DrawingRecord::Add(const FillOp& fill) {
    ops_.emplace_back(fill);
    Index(fill.rect.Top, fill.rect.Bottom);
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
    const auto first = static_cast<std::uint32_t>(placements_.size());
    for (const GlyphPlacement& placement : glyphs) {
        const TGlyph& glyph = *placement.glyph;
        const long long left = placement.x + glyph.OriginX;
        const long long glyphTop = std::max<long long>(static_cast<long long>(y) + glyph.OriginY, 0);
        const long long glyphBottom =
            std::min<long long>(static_cast<long long>(y) + glyph.OriginY + glyph.Height, height_);
        // A glyph with no pixel inside the bitmap draws nothing; it is left out.
        if (left >= width_ || left + glyph.Width <= 0 || glyphTop >= glyphBottom || glyph.Width <= 0)
            continue;
        placements_.push_back({GlyphId(placement.glyph), static_cast<int>(left)});
        top = std::min(top, glyphTop);
        bottom = std::max(bottom, glyphBottom);
    }
    const auto count = static_cast<std::uint32_t>(placements_.size()) - first;
    if (count == 0)
        return {};
    ops_.emplace_back(TextRun{y, ink, first, count});
    Index(static_cast<int>(top), static_cast<int>(bottom));
    return {0, static_cast<int>(top), width_, static_cast<int>(bottom)};
}

void DrawingRecord::Index(int top, int bottom) {
    const auto op = static_cast<std::uint32_t>(ops_.size() - 1);
    const int firstBand = top >> bandShift_;
    const int lastBand = (bottom - 1) >> bandShift_;
    if (lastBand - firstBand + 1 > kLongBands) {
        longOps_.push_back({op, top, bottom});
        return;
    }
    for (int band = firstBand; band <= lastBand; ++band) {
        const auto b = static_cast<std::size_t>(band);
        if (tails_[b] != kNone && runs_[tails_[b]].last + 1 == op) {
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
    std::uint32_t own = run == kNone ? kNone : runs_[run].first;
    std::size_t longOp = 0;
    // The band's own operations and the long ones are each in drawing order: merge them.
    while (true) {
        while (longOp < longOps_.size() &&
               (longOps_[longOp].bottom <= bandTop || longOps_[longOp].top >= bandBottom))
            ++longOp;
        const std::uint32_t spanning = longOp < longOps_.size() ? longOps_[longOp].op : kNone;
        if (own == kNone && spanning == kNone)
            return;
        if (own < spanning) {
            Draw(ops_[own], window);
            if (own++ == runs_[run].last) {
                run = runs_[run].next;
                own = run == kNone ? kNone : runs_[run].first;
            }
        } else {
            Draw(ops_[spanning], window);
            ++longOp;
        }
    }
}

void DrawingRecord::DrawLast(const RowWindow& window) const {
    Draw(ops_.back(), window);
}

void DrawingRecord::Draw(const Op& op, const RowWindow& window) const {
    std::visit(Overloaded{[&](const LineOp& line) { rasterizer::DrawLine(window, line); },
                          [&](const FillOp& fill) { rasterizer::Fill(window, fill); },
                          [&](const TextRun& text) {
                              for (std::uint32_t i = text.first; i < text.first + text.count; ++i) {
                                  const TGlyph& glyph = *glyphs_[placements_[i].glyph];
                                  rasterizer::DrawGlyph(
                                      window, glyph,
                                      static_cast<long long>(placements_[i].left) - glyph.OriginX, text.y,
                                      text.ink);
                              }
                          }},
               op);
}

std::size_t DrawingRecord::Bytes() const {
    return ops_.size() * sizeof(Op) + placements_.size() * sizeof(Placed) +
           (heads_.capacity() + tails_.capacity()) * sizeof(std::uint32_t) + runs_.size() * sizeof(Run) +
           longOps_.capacity() * sizeof(LongOp) + glyphs_.capacity() * sizeof(glyphs_[0]) + glyphBytes_;
}

void DrawingRecord::Clear() {
    ops_ = {};
    placements_ = {};
    glyphs_ = {};
    glyphIds_ = {};
    glyphBytes_ = 0;
    heads_.assign(heads_.size(), kNone);
    tails_.assign(tails_.size(), kNone);
    runs_ = {};
    longOps_ = {};
}
