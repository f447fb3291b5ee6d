// A bitmap records what is drawn on it and draws a band of rows from the record when painting peeks at
// it, into a buffer of one band; the first row read draws the whole record into the bitmap. Every
// peeked or read row must be exactly what drawing each operation at once on the whole bitmap leaves,
// whatever the order the bands are peeked in and whatever drawing comes between. The reference bitmap
// has a row read before anything is drawn on it, so that each operation lands on its pixels at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "DrawingRecord.h"
#include "FakeTextRasterizer.h"
#include "RulerGridReplay.h"
#include "TBitmap.h"
#include "TCanvas.h"
#include "ruler_grid.h"

namespace {

constexpr int kBand = DrawingRecord::kBandRows;

// The reference: drawn at once from its first operation on.
void DrawAtOnce(TBitmap& bitmap) {
    (void)bitmap.ScanLine(0);
}

// Draws the ruler grid on the whole bitmap.
void DrawChart(TBitmap& bitmap) {
    FakeTextRasterizer text;
    TCanvas canvas(bitmap, text);
    DrawRulerGrid(&canvas, bitmap.Width(), bitmap.Height());
}

std::size_t AllBytes(const TBitmap& bitmap) {
    return static_cast<std::size_t>(bitmap.Stride()) * static_cast<std::size_t>(bitmap.Height());
}

// A reproducible mix of every kind of drawing call, many of them reaching past the bitmap's edges.
// `between` runs before each call.
void DrawMix(TBitmap& bitmap, unsigned seed, int calls, const std::function<void()>& between) {
    FakeTextRasterizer text;
    TCanvas canvasOnBitmap(bitmap, text);
    std::mt19937 rng(seed);
    const int w = bitmap.Width();
    const int h = bitmap.Height();
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto x = [&] { return pick(0, 9) == 0 ? pick(-1000000, 1000000) : pick(-w / 2 - 3, w + w / 2 + 3); };
    auto y = [&] { return pick(0, 9) == 0 ? pick(-1000000, 1000000) : pick(-h / 2 - 3, h + h / 2 + 3); };
    const TColor colors[] = {clBlack, clRed, clGray, RGB(0, 0, 255), clSilver, RGB(1, 2, 3)};
    const TPenStyle styles[] = {psSolid, psDot, psDash, psDashDot, psDashDotDot, psClear};
    TCanvas* canvas = &canvasOnBitmap;
    for (int i = 0; i < calls; ++i) {
        between();
        canvas->Pen()->SetColor(colors[pick(0, 5)]);
        canvas->Pen()->SetStyle(styles[pick(0, 5)]);
        canvas->Pen()->SetWidth(pick(0, 3) == 0 ? pick(2, 4) : 1);
        canvas->Brush()->SetStyle(pick(0, 2) == 0 ? bsClear : bsSolid);
        canvas->Brush()->SetColor(colors[pick(0, 5)]);
        canvas->Font()->SetColor(colors[pick(0, 5)]);
        switch (pick(0, 6)) {
            case 0: {  // horizontal or vertical, possibly far longer than the bitmap
                const int x0 = x(), y0 = y();
                canvas->MoveTo(x0, y0);
                if (pick(0, 1) == 0) {
                    canvas->LineTo(x(), y0);
                } else {
                    canvas->LineTo(x0, y());
                }
                break;
            }
            case 1:
                canvas->MoveTo(pick(-w, 2 * w), pick(-h, 2 * h));
                canvas->LineTo(pick(-w, 2 * w), pick(-h, 2 * h));
                break;
            case 2:
                canvas->FillRect({x(), y(), x(), y()});
                break;
            case 3:
                canvas->TextOut(pick(-20, w), pick(-20, h), std::to_string(pick(0, 100000)));
                break;
            case 4: {  // a short line, the usual case
                const int x0 = pick(-2, w + 2), y0 = pick(-2, h + 2);
                canvas->MoveTo(x0, y0);
                canvas->LineTo(x0 + pick(-9, 9), y0 + pick(-9, 9));
                break;
            }
            case 5: {  // a long text, kept in pieces
                std::string digits;
                for (int n = pick(20, 90); n > 0; --n)
                    digits += static_cast<char>('0' + pick(0, 9));
                canvas->TextOut(pick(-200, w), pick(-20, h), digits);
                break;
            }
            default:
                canvas->TextOut(x(), y(), "7");
                break;
        }
    }
}

// Every pixel and the palette, with the first difference named; the bytes past the width stay zero.
void ExpectSamePixels(const TBitmap& actual, const TBitmap& expected) {
    ASSERT_EQ(actual.PaletteSize(), expected.PaletteSize());
    for (int i = 0; i < expected.PaletteSize(); ++i)
        ASSERT_EQ(actual.PaletteColor(i), expected.PaletteColor(i)) << "palette index " << i;
    const auto width = static_cast<std::size_t>(expected.Width());
    for (int y = 0; y < expected.Height(); ++y) {
        const std::uint8_t* row = actual.ScanLine(y);
        ASSERT_EQ(std::memcmp(row, expected.ScanLine(y), width), 0) << "row " << y;
        ASSERT_TRUE(std::all_of(row + width, row + actual.Stride(), [](std::uint8_t b) { return b == 0; }))
            << "padding of row " << y;
    }
}

// Peeks at row y of `actual` and compares it with the same row of `expected`, padding included.
::testing::AssertionResult PeeksAlike(const TBitmap& actual, const TBitmap& expected, int y) {
    const std::uint8_t* peeked = actual.PeekLine(y);
    if (std::memcmp(peeked, expected.ScanLine(y), static_cast<std::size_t>(expected.Width())) != 0)
        return ::testing::AssertionFailure() << "row " << y << " differs";
    if (!std::all_of(peeked + actual.Width(), peeked + actual.Stride(),
                     [](std::uint8_t b) { return b == 0; }))
        return ::testing::AssertionFailure() << "padding of row " << y << " is not zero";
    return ::testing::AssertionSuccess();
}

// Draws with `draw` on the reference and on a bitmap that records, peeks at every row of the latter,
// then reads it, and compares every pixel. `draw` may peek at or read the bitmap it draws on.
void ExpectDrawnAlike(int w, int h, const std::function<void(TBitmap&)>& draw) {
    TBitmap expected(w, h);
    DrawAtOnce(expected);
    draw(expected);
    TBitmap recorded(w, h);
    draw(recorded);
    for (int y = 0; y < h; ++y)
        ASSERT_TRUE(PeeksAlike(recorded, expected, y));
    ExpectSamePixels(recorded, expected);
}

struct SizeCase {
    int width, height;
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }
};

class RecordedBitmapSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RecordedBitmapSizes, PeeksInAnyOrderAsIfDrawnAtOnce) {
    const int w = GetParam().width, h = GetParam().height;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        TBitmap expected(w, h);
        DrawAtOnce(expected);
        DrawMix(expected, seed, 300, [] {});

        TBitmap recorded(w, h);
        std::mt19937 order(seed * 7919);
        // Some rows are peeked at while the drawing goes on, the rest in a random band order
        // afterwards, twice: the band in the buffer is drawn again after each drawing call.
        DrawMix(recorded, seed, 300, [&] {
            if (order() % 16 == 0)
                (void)recorded.PeekLine(static_cast<int>(order() % h));
        });
        const int bands = (h + kBand - 1) / kBand;
        std::vector<int> bandOrder(static_cast<std::size_t>(bands));
        for (int round = 0; round < 2; ++round) {
            for (int band = 0; band < bands; ++band)
                bandOrder[static_cast<std::size_t>(band)] = band;
            std::shuffle(bandOrder.begin(), bandOrder.end(), order);
            for (int band : bandOrder) {
                // From a random row of the band on, round to the row before it.
                const int rows = std::min(kBand, h - band * kBand);
                const int start = static_cast<int>(order() % static_cast<unsigned>(rows));
                for (int i = 0; i < rows; ++i)
                    ASSERT_TRUE(PeeksAlike(recorded, expected, band * kBand + (start + i) % rows))
                        << "seed " << seed;
            }
        }
        EXPECT_EQ(recorded.MaterialisedBytes(), 0u);
        ExpectSamePixels(recorded, expected);
        EXPECT_EQ(recorded.MaterialisedBytes(), AllBytes(recorded));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RecordedBitmapSizes,
                         ::testing::Values(SizeCase{1, 1}, SizeCase{7, kBand - 1}, SizeCase{7, kBand},
                                           SizeCase{7, kBand + 1}, SizeCase{31, 2 * kBand + 3},
                                           SizeCase{64, 5 * kBand}, SizeCase{3, 40 * kBand},
                                           SizeCase{257, 9 * kBand - 1}));

// Painting the whole chart costs the bitmap no memory; the first row read draws all of it, and later
// drawing goes straight onto the pixels.
TEST(RecordedBitmap, ReadingARowDrawsTheWholeRecordOnce) {
    constexpr int w = 831, h = 150 * kBand;
    TBitmap bitmap(w, h);
    DrawChart(bitmap);
    for (int y = 0; y < h; ++y)
        (void)bitmap.PeekLine(y);
    EXPECT_EQ(bitmap.MaterialisedBytes(), 0u);

    (void)static_cast<const TBitmap&>(bitmap).ScanLine(h - 1);
    EXPECT_EQ(bitmap.MaterialisedBytes(), AllBytes(bitmap));
    const std::uint8_t* row = bitmap.ScanLine(h - 1);
    FakeTextRasterizer text;
    TCanvas canvas(bitmap, text);
    canvas.Pen()->SetColor(clRed);
    canvas.MoveTo(0, h - 1);
    canvas.LineTo(w, h - 1);
    EXPECT_EQ(row[w - 1], bitmap.ColorIndex(clRed)) << "drawn at once, on the row already handed out";
    EXPECT_EQ(bitmap.PeekLine(h - 1), row) << "painting peeks at the bitmap's own rows";
}

// Tall enough for thousands of operations and guide lines across hundreds of bands.
TEST(RecordedBitmap, TheChartPeekedBackToFrontMatchesTheChartDrawnAtOnce) {
    constexpr int w = 120, h = 600 * kBand + 17;
    TBitmap expected(w, h);
    DrawAtOnce(expected);
    DrawChart(expected);
    TBitmap recorded(w, h);
    DrawChart(recorded);
    for (int y = h - 1; y >= 0; --y)
        ASSERT_TRUE(PeeksAlike(recorded, expected, y));
    EXPECT_EQ(recorded.MaterialisedBytes(), 0u);
    ExpectSamePixels(recorded, expected);
}

// Painting peeks at rows: it sees exactly what reading them would, between any drawing calls, and
// nothing is drawn into the bitmap's own memory for it.
TEST(RecordedBitmap, PeekedRowsMatchTheBitmapDrawnAtOnceAndCostItNoMemory) {
    constexpr int w = 45, h = 7 * kBand + 5;
    TBitmap expected(w, h);
    DrawAtOnce(expected);
    TBitmap recorded(w, h);
    std::mt19937 order(3);
    for (unsigned stage = 1; stage <= 12; ++stage) {
        DrawMix(expected, stage, 60, [] {});
        DrawMix(recorded, stage, 60, [] {});
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(PeeksAlike(recorded, expected, static_cast<int>(order() % h))) << "stage " << stage;
    }
    EXPECT_EQ(recorded.MaterialisedBytes(), 0u);
    ExpectSamePixels(recorded, expected);
}

// Runs of peeked rows lie Stride() apart and stop where the rows stop lying together: at the end of the
// band while the bitmap is only recorded, at the count asked for (or the bitmap's end) once it is drawn.
TEST(RecordedBitmap, PeekedRunsOfRowsLieTogether) {
    constexpr int w = 13, h = 3 * kBand + 10;
    TBitmap expected(w, h);
    DrawAtOnce(expected);
    DrawChart(expected);
    TBitmap bitmap(w, h);
    DrawChart(bitmap);
    const struct {
        int y, count, recordedRows, drawnRows;
    } runs[] = {{0, 1, 1, 1},         {0, 500, kBand, h},         {5, 10, 10, 10},  {kBand - 3, 10, 3, 10},
                {kBand + 1, 2, 2, 2}, {3 * kBand + 4, 100, 6, 6}, {h - 1, 1, 1, 1}, {7, 0, 1, 1}};
    for (const bool drawn : {false, true}) {
        if (drawn)
            DrawAtOnce(bitmap);
        for (const auto& run : runs) {
            SCOPED_TRACE(std::string(drawn ? "drawn" : "recorded") + ", from row " + std::to_string(run.y));
            const TBitmap::LineRun peeked = bitmap.PeekLines(run.y, run.count);
            ASSERT_EQ(peeked.rows, drawn ? run.drawnRows : run.recordedRows);
            for (int row = 0; row < peeked.rows; ++row)
                ASSERT_EQ(std::memcmp(peeked.pixels + static_cast<std::size_t>(row) * bitmap.Stride(),
                                      expected.ScanLine(run.y + row), w),
                          0)
                    << "row " << row;
        }
    }
}

// Rows written through ScanLine are not in any record: drawing goes on over what was written.
TEST(RecordedBitmap, RowsWrittenDirectlyKeepTheirPixels) {
    constexpr int w = 40, h = 30 * kBand;
    ExpectDrawnAlike(w, h, [](TBitmap& bitmap) {
        DrawMix(bitmap, 11, 100, [] {});
        std::uint8_t* row = bitmap.ScanLine(5 * kBand + 3);
        std::fill(row, row + w, bitmap.ColorIndex(RGB(0, 255, 0)));
        DrawMix(bitmap, 12, 100, [] {});
    });
}

// Thousands of operations on a few bands, peeked at now and then: each band is drawn again from its
// range of operations and the long ones, merged in order.
TEST(RecordedBitmap, ManyOperationsOnFewBandsPeekAlike) {
    constexpr int w = 50, h = 3 * kBand;
    ExpectDrawnAlike(w, h, [](TBitmap& bitmap) {
        int call = 0;
        DrawMix(bitmap, 21, 2500, [&] {
            if (++call % 200 == 0)
                (void)bitmap.PeekLine(call / 200 * 29 % h);
        });
    });
}

// A text of thousands of glyphs, with drawing before and after it in the same bands.
TEST(RecordedBitmap, AVeryLongTextReadsTheSame) {
    constexpr int w = 36100, h = 2 * kBand;
    ExpectDrawnAlike(w, h, [](TBitmap& bitmap) {
        DrawMix(bitmap, 31, 40, [] {});
        FakeTextRasterizer text;
        TCanvas canvas(bitmap, text);
        std::string digits;
        for (int i = 0; i < 6000; ++i)
            digits += static_cast<char>('0' + i * 7 % 10);
        canvas.TextOut(-5, kBand - 4, digits);
        DrawMix(bitmap, 32, 40, [] {});
    });
}

// A record that grows large beside the pixels it stands for is replaced by the pixels themselves;
// nothing changes for whoever reads them.
TEST(RecordedBitmap, ARecordGrownLargeIsReplacedByThePixels) {
    constexpr int w = 20, h = 4 * kBand;
    TBitmap expected(w, h);
    DrawAtOnce(expected);
    TBitmap recorded(w, h);
    DrawMix(expected, 5, 100, [] {});
    DrawMix(recorded, 5, 100, [] {});
    EXPECT_EQ(recorded.MaterialisedBytes(), 0u);
    DrawMix(expected, 6, 12000, [] {});
    DrawMix(recorded, 6, 12000, [] {});
    EXPECT_EQ(recorded.MaterialisedBytes(), AllBytes(recorded));
    ExpectSamePixels(recorded, expected);
}

// Rows start on 4-byte boundaries, as a DIB's do, in the bitmap and in what painting peeks at.
TEST(RecordedBitmap, RowsAreAMultipleOfFourBytesApart) {
    const struct {
        int width, stride;
    } cases[] = {{0, 0}, {1, 4}, {3, 4}, {4, 4}, {5, 8}, {831, 832}, {832, 832}};
    for (const auto& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width));
        TBitmap bitmap(c.width, 3 * kBand);
        EXPECT_EQ(bitmap.Stride(), c.stride);
        EXPECT_EQ(bitmap.ScanLine(1) - bitmap.ScanLine(0), c.stride);
        EXPECT_EQ(bitmap.MaterialisedBytes(), static_cast<std::size_t>(c.stride) * 3 * kBand);
    }
}

// The palette as 0xAARRGGBB words for the painters: Qt's QRgb with alpha 255, a Windows colour table
// with alpha 0; the entries past the palette are zero.
TEST(RecordedBitmap, PaletteAsArgbWords) {
    TBitmap bitmap(1, 1);
    for (const TColor color : {clBlack, clGray, RGB(0x12, 0x34, 0x56), clWindow})
        (void)bitmap.ColorIndex(color);
    const struct {
        std::uint8_t alpha;
        std::vector<std::uint32_t> words;
    } cases[] = {{0xFF, {0xFFFFFFFF, 0xFF000000, 0xFF808080, 0xFF123456, 0}},
                 {0, {0x00FFFFFF, 0x00000000, 0x00808080, 0x00123456, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE("alpha " + std::to_string(c.alpha));
        const auto words = bitmap.PaletteArgb(c.alpha);
        EXPECT_EQ(std::vector<std::uint32_t>(words.begin(), words.begin() + 5), c.words);
        EXPECT_TRUE(std::all_of(words.begin() + 4, words.end(), [](std::uint32_t w) { return w == 0; }));
    }
}

}  // namespace
