#include "Rasterizer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "ITextRasterizer.h"

namespace {
// Run lengths of on and off pixels, starting with on.
std::span<const int> PenPattern(TPenStyle style) {
    static constexpr int solid[] = {1};
    static constexpr int dot[] = {1, 1};
    static constexpr int dash[] = {6, 2};
    static constexpr int dashDot[] = {6, 2, 1, 2};
    static constexpr int dashDotDot[] = {6, 2, 1, 2, 1, 2};
    switch (style) {
        case psDot:
            return dot;
        case psDash:
            return dash;
        case psDashDot:
            return dashDot;
        case psDashDotDot:
            return dashDotDot;
        default:
            return solid;
    }
}

// Steps through a pen pattern one pixel at a time, from any starting pixel.
class PatternCursor {
public:
    PatternCursor(std::span<const int> runs, long long start) : runs_(runs) {
        long long period = 0;
        for (int run : runs_)
            period += run;
        long long offset = start % period;
        while (offset >= runs_[run_])
            offset -= runs_[run_++];
        offset_ = static_cast<int>(offset);
    }
    bool On() const { return run_ % 2 == 0; }
    void Advance() {
        if (++offset_ < runs_[run_])
            return;
        offset_ = 0;
        if (++run_ == runs_.size())
            run_ = 0;
    }

private:
    std::span<const int> runs_;
    std::size_t run_ = 0;
    int offset_ = 0;
};

// How far a coordinate starting at `start` may move in direction `sign` and stay in [low, high): from
// `least` to `most` pixels, none when least > most.
struct Travel {
    long long least = 0;
    long long most = 0;
};

Travel TravelWithin(long long start, int sign, long long low, long long high) {
    return sign > 0 ? Travel{low - start, high - 1 - start} : Travel{start - (high - 1), start - low};
}

// Bresenham's walk along a line in closed form, so that it can start at any step. At step n the major
// coordinate (the one that changes more) has moved n pixels and the minor one
//     MinorMoved(n) = ceil((n * minor - bias) / major),
// bias being half of major, where the error term starts; after every step that term lies in
// [0, major). The runs are below 2^32, so the products fit in 64 unsigned bits.
class BresenhamWalk {
public:
    BresenhamWalk(std::uint64_t major, std::uint64_t minor)
        : major_(major), minor_(minor), bias_(major / 2) {}

    std::uint64_t MinorMoved(std::uint64_t step) const {
        const std::uint64_t run = step * minor_;
        return run <= bias_ ? 0 : (run - bias_ + major_ - 1) / major_;
    }
    // The error term at a step. Its terms wrap round modulo 2^64, but the value itself is in range.
    std::uint64_t Error(std::uint64_t step) const {
        return bias_ + MinorMoved(step) * major_ - step * minor_;
    }

    // Narrows the steps [first, last) to those at which the minor coordinate has moved as `travel` allows.
    void Clip(const Travel& travel, long long& first, long long& last) const {
        const long long least = std::max(travel.least, 0LL);
        const long long most = std::min(travel.most, static_cast<long long>(minor_));
        if (least > most) {
            last = first;
            return;
        }
        first = std::max(first, static_cast<long long>(FirstStepMoved(static_cast<std::uint64_t>(least))));
        if (most < static_cast<long long>(minor_))
            last =
                std::min(last, static_cast<long long>(FirstStepMoved(static_cast<std::uint64_t>(most) + 1)));
    }

private:
    // The first step at which the minor coordinate has moved `moved` pixels, at most minor.
    std::uint64_t FirstStepMoved(std::uint64_t moved) const {
        return moved == 0 ? 0 : ((moved - 1) * major_ + bias_) / minor_ + 1;
    }

    std::uint64_t major_;
    std::uint64_t minor_;
    std::uint64_t bias_;
};

void FillRows(const RowWindow& window, TRect rect, std::uint8_t index) {
    for (int row = rect.Top; row < rect.Bottom; ++row) {
        std::uint8_t* line = window.Row(row);
        std::fill(line + rect.Left, line + rect.Right, index);
    }
}
}  // namespace

namespace rasterizer {

void DrawLine(const RowWindow& window, const LineOp& line) {
    // In 64-bit so that any int end points are safe.
    const long long x0 = line.from.X, y0 = line.from.Y;
    const long long dx = std::llabs(line.to.X - x0);
    const long long dy = std::llabs(line.to.Y - y0);
    const int sx = line.to.X >= x0 ? 1 : -1;
    const int sy = line.to.Y >= y0 ? 1 : -1;
    const bool xMajor = dx > dy;
    const long long steps = std::max(dx, dy);
    const BresenhamWalk walk(static_cast<std::uint64_t>(steps), static_cast<std::uint64_t>(std::min(dx, dy)));

    // Only the steps whose pen reaches the window are walked, so a line far longer than the window, or
    // crossing many bands, costs the pixels it can touch. A dab centred at c covers
    // [c - half, c - half + penWidth) on each axis.
    const int penWidth = line.penWidth;
    const int half = (penWidth - 1) / 2;
    const int before = penWidth - 1 - half;
    const Travel columns = TravelWithin(x0, sx, -before, static_cast<long long>(window.Width) + half);
    const Travel rows = TravelWithin(y0, sy, static_cast<long long>(window.Top) - before,
                                     static_cast<long long>(window.Bottom) + half);
    const Travel& major = xMajor ? columns : rows;
    long long first = std::max(major.least, 0LL);
    long long last = std::min(major.most + 1, steps);
    walk.Clip(xMajor ? rows : columns, first, last);
    if (first >= last)
        return;

    const auto moved = static_cast<long long>(walk.MinorMoved(static_cast<std::uint64_t>(first)));
    long long x = x0 + sx * (xMajor ? first : moved);
    long long y = y0 + sy * (xMajor ? moved : first);
    const auto rest = static_cast<long long>(walk.Error(static_cast<std::uint64_t>(first)));
    long long error = xMajor ? rest : -rest;
    PatternCursor pattern(PenPattern(static_cast<TPenStyle>(line.style)), first);
    const bool thin = penWidth == 1;
    if (thin && (dx == 0 || dy == 0)) {
        // Clipping above left only pixels inside the window: walk them along the row or the column.
        const std::ptrdiff_t step = dy == 0 ? sx : static_cast<std::ptrdiff_t>(sy) * window.Stride;
        std::uint8_t* pixel = window.Row(y) + x;
        for (long long i = first; i < last; ++i, pixel += step) {
            if (pattern.On()) {
                *pixel = line.ink;
            } else if (line.opaqueGaps) {
                *pixel = line.paper;
            }
            pattern.Advance();
        }
        return;
    }
    const TRect clip{0, window.Top, window.Width, window.Bottom};
    for (long long i = first; i < last; ++i) {
        const bool on = pattern.On();
        if (on || line.opaqueGaps) {
            const std::uint8_t index = on ? line.ink : line.paper;
            if (thin) {
                if (x >= 0 && x < clip.Right && y >= clip.Top && y < clip.Bottom)
                    window.Row(y)[x] = index;
            } else {
                const TRect dab =
                    Bounds(static_cast<int>(x) - half, static_cast<int>(y) - half, penWidth, penWidth);
                const TRect clipped = dab.Intersect(clip);
                if (!clipped.IsEmpty())
                    FillRows(window, clipped, index);
            }
        }
        pattern.Advance();
        const long long e2 = error;
        if (e2 > -dx) {
            error -= dy;
            x += sx;
        }
        if (e2 < dy) {
            error += dx;
            y += sy;
        }
    }
}

void Fill(const RowWindow& window, const FillOp& fill) {
    const TRect clipped = fill.rect.Intersect({0, window.Top, window.Width, window.Bottom});
    if (!clipped.IsEmpty())
        FillRows(window, clipped, fill.index);
}

void DrawGlyph(const RowWindow& window, const TGlyph& glyph, long long x, int y, std::uint8_t ink) {
    const long long top = static_cast<long long>(y) + glyph.OriginY;
    const int firstRow = static_cast<int>(std::clamp<long long>(window.Top - top, 0, glyph.Height));
    const int lastRow = static_cast<int>(std::clamp<long long>(window.Bottom - top, 0, glyph.Height));
    const long long left = x + glyph.OriginX;
    for (int gy = firstRow; gy < lastRow; ++gy) {
        std::uint8_t* line = window.Row(top + gy);
        const std::uint8_t* mask = glyph.Mask.data() + static_cast<std::size_t>(gy) * glyph.Width;
        for (int gx = 0; gx < glyph.Width; ++gx) {
            const long long px = left + gx;
            if (mask[gx] != 0 && px >= 0 && px < window.Width)
                line[px] = ink;
        }
    }
}

}  // namespace rasterizer
