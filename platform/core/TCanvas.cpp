#include "TCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <span>

#include "TBitmap.h"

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
}  // namespace

TCanvas::TCanvas(TBitmap& bitmap, ITextRasterizer& text) : bitmap_(bitmap), text_(text) {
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
    const std::uint8_t ink = bitmap_.ColorIndex(pen_.Color());
    const bool opaqueGaps = pen_.Style() != psSolid && brush_.Style() == bsSolid;
    const std::uint8_t paper = opaqueGaps ? bitmap_.ColorIndex(brush_.Color()) : 0;
    const TRect surface{0, 0, bitmap_.Width(), bitmap_.Height()};
    const int penWidth = pen_.Width();
    const int half = (penWidth - 1) / 2;

    // Bresenham in 64-bit so that any int end points are safe.
    const long long dx = std::llabs(static_cast<long long>(to.X) - from.X);
    const long long dy = std::llabs(static_cast<long long>(to.Y) - from.Y);
    const int sx = to.X >= from.X ? 1 : -1;
    const int sy = to.Y >= from.Y ? 1 : -1;
    const long long steps = std::max(dx, dy);

    // Horizontal and vertical lines are clipped up front, so a line far longer than the bitmap costs
    // only the pixels it can touch.
    long long first = 0, last = steps;
    if (dx == 0 || dy == 0) {
        ClipSteps(from.X, dy == 0 ? sx : 0, surface.Left - (penWidth - 1 - half), surface.Right + half, first,
                  last);
        ClipSteps(from.Y, dx == 0 ? sy : 0, surface.Top - (penWidth - 1 - half), surface.Bottom + half, first,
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
    PatternCursor pattern(PenPattern(pen_.Style()), first);
    const bool thin = penWidth == 1;
    if (thin && (dx == 0 || dy == 0)) {
        // Clipping above left only pixels inside the bitmap: walk them along the row or the column.
        const std::ptrdiff_t step = dy == 0 ? sx : static_cast<std::ptrdiff_t>(sy) * surface.Right;
        std::uint8_t* pixel = bitmap_.ScanLine(static_cast<int>(y)) + x;
        for (long long i = first; i < last; ++i, pixel += step) {
            if (pattern.On()) {
                *pixel = ink;
            } else if (opaqueGaps) {
                *pixel = paper;
            }
            pattern.Advance();
        }
        last = first;
    }
    for (long long i = first; i < last; ++i) {
        const bool on = pattern.On();
        if (on || opaqueGaps) {
            if (thin) {
                if (x >= 0 && x < surface.Right && y >= 0 && y < surface.Bottom)
                    bitmap_.ScanLine(static_cast<int>(y))[x] = on ? ink : paper;
            } else {
                const TRect dab =
                    Bounds(static_cast<int>(x) - half, static_cast<int>(y) - half, penWidth, penWidth);
                const TRect clipped = dab.Intersect(surface);
                if (!clipped.IsEmpty())
                    FillClipped(clipped, on ? ink : paper);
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
    // The box around the whole line, widened by the pen, bounds what may have changed.
    const auto lo = [](int a, int b) { return static_cast<long long>(std::min(a, b)); };
    const auto hi = [](int a, int b) { return static_cast<long long>(std::max(a, b)); };
    const auto clamp = [](long long v, int limit) {
        return static_cast<int>(std::clamp<long long>(v, 0, limit));
    };
    const TRect touched{clamp(lo(from.X, to.X) - half, surface.Right),
                        clamp(lo(from.Y, to.Y) - half, surface.Bottom),
                        clamp(hi(from.X, to.X) + penWidth - half, surface.Right),
                        clamp(hi(from.Y, to.Y) + penWidth - half, surface.Bottom)};
    if (!touched.IsEmpty())
        bitmap_.Changed(touched);
}

void TCanvas::FillClipped(TRect rect, std::uint8_t index) {
    for (int row = rect.Top; row < rect.Bottom; ++row) {
        std::uint8_t* line = bitmap_.ScanLine(row);
        for (int col = rect.Left; col < rect.Right; ++col)
            line[col] = index;
    }
}

void TCanvas::FillRect(const TRect& rect) {
    const TRect clipped = rect.Intersect({0, 0, bitmap_.Width(), bitmap_.Height()});
    if (clipped.IsEmpty())
        return;
    FillClipped(clipped, bitmap_.ColorIndex(brush_.Color()));
    bitmap_.Changed(clipped);
}

void TCanvas::RefreshFontCache() {
    if (fontCacheValid_)
        return;
    glyphs_.clear();
    metrics_ = text_.TextMetrics(font_.Desc());
    fontCacheValid_ = true;
}

const TTextMetric& TCanvas::Metrics() {
    RefreshFontCache();
    return metrics_;
}

const TGlyph& TCanvas::Glyph(char32_t codePoint) {
    RefreshFontCache();
    auto found = glyphs_.find(codePoint);
    if (found == glyphs_.end())
        found = glyphs_.emplace(codePoint, text_.RasterizeGlyph(font_.Desc(), codePoint)).first;
    return found->second;
}

int TCanvas::TextWidth(const String& text) {
    long long width = 0;
    for (std::size_t i = 0; i < text.size();)
        width += Glyph(NextUtf8(text, i)).Advance;
    return static_cast<int>(std::min<long long>(width, 1 << 30));
}

int TCanvas::TextHeight(const String&) {
    return Metrics().Height;
}

void TCanvas::TextOut(int x, int y, const String& text) {
    const int width = TextWidth(text);
    // The far edges in 64 bits, held at the int limit: text placed near it must not wrap round.
    const auto farEdge = [](int from, int size) {
        return static_cast<int>(
            std::min<long long>(static_cast<long long>(from) + size, std::numeric_limits<int>::max()));
    };
    const TRect box{x, y, farEdge(x, width), farEdge(y, Metrics().Height)};
    const TRect surface{0, 0, bitmap_.Width(), bitmap_.Height()};
    if (box.Intersect(surface).IsEmpty()) {
        penPos_ = {box.Right, y};
        return;
    }
    if (brush_.Style() == bsSolid) {
        const TRect clipped = box.Intersect(surface);
        if (!clipped.IsEmpty())
            FillClipped(clipped, bitmap_.ColorIndex(brush_.Color()));
    }
    const std::uint8_t ink = bitmap_.ColorIndex(font_.Color());
    long long penX = x;
    for (std::size_t i = 0; i < text.size();) {
        const TGlyph& glyph = Glyph(NextUtf8(text, i));
        for (int gy = 0; gy < glyph.Height; ++gy) {
            const long long py = static_cast<long long>(y) + glyph.OriginY + gy;
            if (py < 0 || py >= surface.Bottom)
                continue;
            std::uint8_t* line = bitmap_.ScanLine(static_cast<int>(py));
            const std::uint8_t* mask = glyph.Mask.data() + static_cast<std::size_t>(gy) * glyph.Width;
            for (int gx = 0; gx < glyph.Width; ++gx) {
                const long long px = penX + glyph.OriginX + gx;
                if (mask[gx] != 0 && px >= 0 && px < surface.Right)
                    line[px] = ink;
            }
        }
        penX += glyph.Advance;
    }
    penPos_ = {box.Right, y};
    const TRect changed = box.Intersect(surface);
    if (!changed.IsEmpty())
        bitmap_.Changed(changed);
}
