#include "Rasterizer.h"

#include <algorithm>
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

// The range of steps i in [0, steps) for which start + step * i lies in [low, high).
void ClipSteps(long long start, int step, long long low, long long high, long long& first, long long& last) {
    if (step == 0) {
        if (start < low || start >= high)
            last = first;
        return;
    }
    long long a = step > 0 ? low - start : start - (high - 1);
    long long b = step > 0 ? high - start : start - low + 1;
    first = std::max(first, a);
    last = std::min(last, b);
}

void FillRows(const RowWindow& window, TRect rect, std::uint8_t index) {
    for (int row = rect.Top; row < rect.Bottom; ++row) {
        std::uint8_t* line = window.Row(row);
        std::fill(line + rect.Left, line + rect.Right, index);
    }
}
}  // namespace

namespace rasterizer {

void DrawLine(const RowWindow& window, const LineOp& line) {
    const TPoint from = line.from;
    const TPoint to = line.to;
    const TRect clip{0, window.Top, window.Width, window.Bottom};
    const int penWidth = line.penWidth;
    const int half = (penWidth - 1) / 2;

    // Bresenham in 64-bit so that any int end points are safe.
    const long long dx = std::llabs(static_cast<long long>(to.X) - from.X);
    const long long dy = std::llabs(static_cast<long long>(to.Y) - from.Y);
    const int sx = to.X >= from.X ? 1 : -1;
    const int sy = to.Y >= from.Y ? 1 : -1;
    const long long steps = std::max(dx, dy);

    // Horizontal and vertical lines are clipped up front, so a line far longer than the window costs
    // only the pixels it can touch.
    long long first = 0, last = steps;
    if (dx == 0 || dy == 0) {
        ClipSteps(from.X, dy == 0 ? sx : 0, clip.Left - (penWidth - 1 - half), clip.Right + half, first,
                  last);
        ClipSteps(from.Y, dx == 0 ? sy : 0, clip.Top - (penWidth - 1 - half), clip.Bottom + half, first,
                  last);
    }

    if (first >= last)
        return;
    long long x = from.X, y = from.Y;
    long long error = (dx > dy ? dx : -dy) / 2;
    if (first > 0) {
        x += static_cast<long long>(dy == 0 ? sx : 0) * first;
        y += static_cast<long long>(dx == 0 ? sy : 0) * first;
    }
    PatternCursor pattern(PenPattern(static_cast<TPenStyle>(line.style)), first);
    const bool thin = penWidth == 1;
    if (thin && (dx == 0 || dy == 0)) {
        // Clipping above left only pixels inside the window: walk them along the row or the column.
        const std::ptrdiff_t step = dy == 0 ? sx : static_cast<std::ptrdiff_t>(sy) * window.Width;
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
    for (long long i = first; i < last; ++i) {
        // Rows only ever move one way: once the pen has passed the window, nothing more lands in it.
        if (sy > 0 ? y - half >= clip.Bottom : y - half + penWidth <= clip.Top)
            break;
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
