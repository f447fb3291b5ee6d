#include "DrawingRecord.h"

#include <algorithm>
#include <limits>

#include "ITextRasterizer.h"

namespace {
// An operation over more bands than this is listed once for all bands: a line down the whole bitmap
// then neither costs an entry per band nor stretches the bands' ranges over everything drawn after it.
constexpr int kLongBands = 4;
// A shape among the last few recorded is named again rather than kept twice: a chart alternates between
// a handful.
constexpr std::size_t kRecentShapes = 8;
// The first glyphs a record sees are found without hashing: texts mostly use a few glyphs over and over.
constexpr std::size_t kFirstGlyphs = 16;
}  // namespace

DrawingRecord::DrawingRecord(int width, int height) : width_(width), height_(height) {
    const auto bands = static_cast<std::size_t>((height + kBandRows - 1) >> kBandShift);
    firstOp_.assign(bands, kNone);
    lastOp_.assign(bands, kNone);
}

void DrawingRecord::Add(const LineOp& line, int top, int bottom) {
    // Moved up to row 0 when its other end stays an int there, which leaves only lines from near one
    // int limit to near the other in place.
    LineOp shape = line;
    int row = 0;
    const long long rise = static_cast<long long>(line.to.Y) - line.from.Y;
    if (rise >= std::numeric_limits<int>::min() && rise <= std::numeric_limits<int>::max()) {
        row = line.from.Y;
        shape.from.Y = 0;
        shape.to.Y = static_cast<int>(rise);
    }
    Record({ShapeId(shape), row}, top, bottom);
}

void DrawingRecord::Add(const FillOp& fill) {
    FillOp shape = fill;
    shape.rect = fill.rect.Offset(0, -fill.rect.Top);
    Record({ShapeId(shape), fill.rect.Top}, fill.rect.Top, fill.rect.Bottom);
}

std::uint32_t DrawingRecord::ShapeId(const Shape& shape) {
    for (std::size_t back = 1; back <= std::min(shapes_.size(), kRecentShapes); ++back)
        if (shapes_[shapes_.size() - back] == shape)
            return static_cast<std::uint32_t>(shapes_.size() - back);
    shapes_.push_back(shape);
    return static_cast<std::uint32_t>(shapes_.size() - 1);
}

// Appends an operation over rows [top, bottom) and lists it for its bands. Every step that can fail
// comes before the operation is in place; a shape or a glyph it added is harmless.
void DrawingRecord::Record(Operation op, int top, int bottom) {
    const int firstBand = top >> kBandShift;
    const int lastBand = (bottom - 1) >> kBandShift;
    const bool isLong = lastBand - firstBand >= kLongBands;
    if (isLong && longOps_.size() == longOps_.capacity())
        longOps_.reserve(std::max<std::size_t>(16, 2 * longOps_.capacity()));
    ops_.push_back(op);
    const auto index = static_cast<std::uint32_t>(ops_.size() - 1);
    if (isLong) {
        longOps_.push_back(index);
        return;
    }
    for (auto band = static_cast<std::size_t>(firstBand); band <= static_cast<std::size_t>(lastBand);
         ++band) {
        if (firstOp_[band] == kNone)
            firstOp_[band] = index;
        lastOp_[band] = index;
    }
}

std::uint32_t DrawingRecord::GlyphId(const std::shared_ptr<const TGlyph>& glyph) {
    const std::size_t recent = std::min(glyphs_.size(), kFirstGlyphs);
    for (std::size_t i = 0; i < recent; ++i)
        if (glyphs_[i] == glyph)
            return static_cast<std::uint32_t>(i);
    // The record holds every glyph it has seen, so no other glyph can come to have the same address.
    const auto [found, added] =
        glyphNumbers_.try_emplace(glyph.get(), static_cast<std::uint32_t>(glyphs_.size()));
    if (added) {
        try {
            glyphs_.push_back(glyph);
        } catch (...) {
            glyphNumbers_.erase(found);
            throw;
        }
        glyphBytes_ += sizeof(TGlyph) + glyph->Mask.capacity() + 4 * sizeof(void*);
    }
    return found->second;
}

TRect DrawingRecord::AddText(int x, int y, std::uint8_t ink, std::span<const GlyphHandle> glyphs) {
    // The glyphs from the first to the last with a pixel inside the bitmap are kept; those before and
    // after draw nothing, and so do any between that are outside.
    std::size_t firstShown = glyphs.size(), lastShown = 0;
    long long cell = x, firstLeft = 0, top = height_, bottom = 0;
    for (std::size_t i = 0; i < glyphs.size(); cell += (**glyphs[i]).Advance, ++i) {
        const TGlyph& glyph = **glyphs[i];
        const long long left = cell + glyph.OriginX;
        const long long glyphTop = std::max<long long>(static_cast<long long>(y) + glyph.OriginY, 0);
        const long long glyphBottom =
            std::min<long long>(static_cast<long long>(y) + glyph.OriginY + glyph.Height, height_);
        if (left >= width_ || left + glyph.Width <= 0 || glyphTop >= glyphBottom || glyph.Width <= 0)
            continue;
        if (firstShown == glyphs.size()) {
            firstShown = i;
            firstLeft = left;
        }
        lastShown = i;
        top = std::min(top, glyphTop);
        bottom = std::max(bottom, glyphBottom);
    }
    if (firstShown == glyphs.size())
        return {};
    const std::size_t firstId = glyphIds_.size(), textCount = texts_.size();
    try {
        for (std::size_t i = firstShown; i <= lastShown; ++i)
            glyphIds_.push_back(GlyphId(*glyphs[i]));
        // Inside the bitmap, the first glyph's left edge lies in (-its width, width_): an int.
        texts_.push_back({static_cast<int>(firstLeft), static_cast<std::uint32_t>(firstId),
                          static_cast<std::uint32_t>(lastShown - firstShown + 1), ink});
        Record({kText | static_cast<std::uint32_t>(textCount), y}, static_cast<int>(top),
               static_cast<int>(bottom));
    } catch (...) {
        texts_.resize(textCount);
        glyphIds_.resize(firstId);
        throw;
    }
    return {0, static_cast<int>(top), width_, static_cast<int>(bottom)};
}

void DrawingRecord::Replay(int band, const RowWindow& window) const {
    // The band's range and the long operations are each in drawing order: merge them. An operation in
    // the range that touches other bands only is clipped away at once.
    const auto b = static_cast<std::size_t>(band);
    auto spanning = longOps_.begin();
    if (firstOp_[b] != kNone) {
        for (std::uint32_t op = firstOp_[b]; op <= lastOp_[b]; ++op) {
            for (; spanning != longOps_.end() && *spanning < op; ++spanning)
                Draw(ops_[*spanning], window);
            if (spanning != longOps_.end() && *spanning == op)
                ++spanning;
            Draw(ops_[op], window);
        }
    }
    for (; spanning != longOps_.end(); ++spanning)
        Draw(ops_[*spanning], window);
}

void DrawingRecord::ReplayAll(const RowWindow& window) const {
    for (const Operation& op : ops_)
        Draw(op, window);
}

void DrawingRecord::Draw(Operation op, const RowWindow& window) const {
    if ((op.what & kText) != 0) {
        DrawText(texts_[op.what & ~kText], op.row, window);
        return;
    }
    const Shape& shape = shapes_[op.what];
    if (const auto* shapeLine = std::get_if<LineOp>(&shape)) {
        LineOp line = *shapeLine;
        line.from.Y += op.row;
        line.to.Y += op.row;
        rasterizer::DrawLine(window, line);
    } else {
        FillOp fill = std::get<FillOp>(shape);
        fill.rect = fill.rect.Offset(0, op.row);
        rasterizer::Fill(window, fill);
    }
}

void DrawingRecord::DrawText(const TextRun& text, int y, const RowWindow& window) const {
    long long cell = text.left - static_cast<long long>(glyphs_[glyphIds_[text.first]]->OriginX);
    for (std::uint32_t i = text.first; i < text.first + text.count; ++i) {
        const TGlyph& glyph = *glyphs_[glyphIds_[i]];
        rasterizer::DrawGlyph(window, glyph, cell, y, text.ink);
        cell += glyph.Advance;
    }
}

std::size_t DrawingRecord::Bytes() const {
    return ops_.size() * sizeof(Operation) + shapes_.capacity() * sizeof(Shape) +
           texts_.size() * sizeof(TextRun) + glyphIds_.size() * sizeof(std::uint32_t) +
           (firstOp_.capacity() + lastOp_.capacity() + longOps_.capacity()) * sizeof(std::uint32_t) +
           glyphs_.capacity() * sizeof(glyphs_[0]) + glyphBytes_;
}
