// Lines drawn into a window of rows start and stop where the window needs them, not where the line
// does: a band of a long diagonal must hold exactly the pixels that walking the whole line from its
// first point leaves there, whatever the slope, the pen and the pattern.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "RasterOp.h"
#include "Rasterizer.h"

namespace {

constexpr int kWidth = 70;
constexpr int kStride = 72;
constexpr int kHeight = 200;
constexpr int kBand = 64;

using Pixels = std::vector<std::uint8_t>;

// The walk written out plainly: every step from the first point, each dab clipped to the bitmap.
Pixels WalkedWhole(const LineOp& line) {
    static const std::vector<int> patterns[] = {{1}, {6, 2}, {1, 1}, {6, 2, 1, 2}, {6, 2, 1, 2, 1, 2}};
    const std::vector<int>& runs = patterns[line.style];
    int period = 0;
    for (int run : runs)
        period += run;
    Pixels pixels(static_cast<std::size_t>(kStride) * kHeight, 0);
    const long long dx = std::llabs(static_cast<long long>(line.to.X) - line.from.X);
    const long long dy = std::llabs(static_cast<long long>(line.to.Y) - line.from.Y);
    const int sx = line.to.X >= line.from.X ? 1 : -1;
    const int sy = line.to.Y >= line.from.Y ? 1 : -1;
    const int half = (line.penWidth - 1) / 2;
    long long x = line.from.X, y = line.from.Y;
    long long error = (dx > dy ? dx : -dy) / 2;
    for (long long step = 0; step < std::max(dx, dy); ++step) {
        long long phase = step % period;
        std::size_t run = 0;
        while (phase >= runs[run])
            phase -= runs[run++];
        const bool on = run % 2 == 0;
        const bool near = x + line.penWidth >= 0 && x - line.penWidth < kWidth && y + line.penWidth >= 0 &&
                          y - line.penWidth < kHeight;
        if (near && (on || line.opaqueGaps))
            for (long long py = y - half; py < y - half + line.penWidth; ++py)
                for (long long px = x - half; px < x - half + line.penWidth; ++px)
                    if (px >= 0 && px < kWidth && py >= 0 && py < kHeight)
                        pixels[static_cast<std::size_t>(py * kStride + px)] = on ? line.ink : line.paper;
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
    return pixels;
}

// The line drawn by the rasteriser into each band of rows on its own, put together.
Pixels DrawnBandByBand(const LineOp& line) {
    Pixels pixels(static_cast<std::size_t>(kStride) * kHeight, 0);
    for (int top = 0; top < kHeight; top += kBand) {
        const RowWindow band{pixels.data() + static_cast<std::size_t>(top) * kStride,
                             kWidth,
                             kStride,
                             kHeight,
                             top,
                             std::min(kHeight, top + kBand)};
        rasterizer::DrawLine(band, line);
    }
    return pixels;
}

Pixels DrawnWhole(const LineOp& line) {
    Pixels pixels(static_cast<std::size_t>(kStride) * kHeight, 0);
    rasterizer::DrawLine({pixels.data(), kWidth, kStride, kHeight, 0, kHeight}, line);
    return pixels;
}

// Where two pictures first differ, or "".
std::string FirstDifference(const Pixels& actual, const Pixels& expected) {
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i])
            return "(" + std::to_string(i % kStride) + "," + std::to_string(i / kStride) + ") is " +
                   std::to_string(actual[i]) + ", expected " + std::to_string(expected[i]);
    return "";
}

std::string Describe(const LineOp& line) {
    return "(" + std::to_string(line.from.X) + "," + std::to_string(line.from.Y) + ") to (" +
           std::to_string(line.to.X) + "," + std::to_string(line.to.Y) + "), pen " +
           std::to_string(line.penWidth) + ", style " + std::to_string(line.style) +
           (line.opaqueGaps ? ", opaque gaps" : "");
}

LineOp Line(TPoint from, TPoint to, int penWidth = 1, std::uint8_t style = psSolid, bool opaqueGaps = false) {
    LineOp line{from, to, penWidth, style, 1, 2};
    line.opaqueGaps = opaqueGaps;
    return line;
}

TEST(RasterizerLines, EachBandHoldsWhatWalkingTheWholeLineLeavesThere) {
    std::vector<LineOp> lines = {
        Line({0, 0}, {69, 199}),                                // steep, across every band
        Line({69, 0}, {0, 199}, 1, psDot),                      // steep, leftwards
        Line({0, 63}, {69, 64}),                                // shallow, over a band's edge
        Line({5, 5}, {150, 150}, 3, psDash),                    // diagonal, wide, out through the right edge
        Line({-3000, -1000}, {3000, 1000}, 2),                  // long and shallow, both ends far out
        Line({35, -150000}, {40, 150000}, 1, psDashDot, true),  // long and steep
        Line({-150000, 250}, {150000, -50}, 4, psDot, true),    // nearly flat, crossing from below
        Line({10, 199}, {10, -5}, 2, psDashDotDot),             // vertical, upwards
        Line({-7, 130}, {90, 130}, 3, psDot, true),             // horizontal
    };
    std::mt19937 random(17);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int i = 0; i < 40; ++i) {
        const int reach = i % 2 == 0 ? 300 : 200000;
        lines.push_back(Line({pick(-reach, reach), pick(-reach, reach)},
                             {pick(-reach, reach), pick(-reach, reach)}, pick(1, 4),
                             static_cast<std::uint8_t>(pick(0, 4)), pick(0, 1) == 1));
    }
    for (const LineOp& line : lines) {
        SCOPED_TRACE(Describe(line));
        const Pixels expected = WalkedWhole(line);
        EXPECT_EQ(FirstDifference(DrawnBandByBand(line), expected), "");
        EXPECT_EQ(FirstDifference(DrawnWhole(line), expected), "");
    }
}

// Lines between points near the int limits are too long to walk in a test; their bands must still
// agree with the line drawn over all rows at once.
TEST(RasterizerLines, LinesFromTheIntLimitsDrawTheSameBandByBand) {
    const LineOp lines[] = {
        Line({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}),
        Line({INT_MAX, INT_MIN}, {INT_MIN + 70, INT_MAX}, 3, psDot, true),
        Line({INT_MIN, 100}, {INT_MAX, 101}, 2, psDash),
        Line({30, INT_MIN}, {31, INT_MAX}, 1, psDot),
        Line({INT_MIN, INT_MIN + 7}, {INT_MAX, INT_MAX - 3}, 4),
    };
    for (const LineOp& line : lines) {
        SCOPED_TRACE(Describe(line));
        const Pixels whole = DrawnWhole(line);
        EXPECT_EQ(FirstDifference(DrawnBandByBand(line), whole), "");
        EXPECT_NE(std::count(whole.begin(), whole.end(), 0), static_cast<long>(whole.size()))
            << "the line crosses the bitmap";
    }
}

}  // namespace
