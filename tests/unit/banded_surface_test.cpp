// A bitmap draws a band of rows only when it is first read, from the record of what was drawn. Every
// read must see exactly what drawing each operation at once on the whole bitmap leaves, whatever the
// order the bands are read in, whether reads come between drawing calls, and after bands have given
// their memory back and been drawn again. The reference bitmap has every row taken for writing before
// anything is drawn, so that its bands are never given back and each operation lands on all its pixels
// the moment it is drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "BandedSurface.h"
#include "FakeTextRasterizer.h"
#include "RulerGridReplay.h"
#include "TBitmap.h"
#include "TCanvas.h"
#include "ruler_grid.h"

namespace {

constexpr int kBand = BandedSurface::kBandRows;

// Pixel memory whose discarded pages come back as garbage, not zero: a band drawn again must not rely
// on what its memory held. Counts the discards, and notes each range made ready and whether nothing
// had been drawn on it yet (it still held one value throughout).
int discards = 0;
struct Prepared {
    const void* pixels;
    std::size_t bytes;
    bool untouched;
    friend bool operator==(const Prepared&, const Prepared&) = default;
};
std::vector<Prepared> prepared;
TBitmap::Allocator ScribblingAllocator() {
    return {[](std::size_t bytes) { return std::calloc(bytes, 1); },
            [](void* pixels, std::size_t) { std::free(pixels); },
            [](void* pixels, std::size_t bytes) {
                ++discards;
                std::memset(pixels, 0xA5, bytes);
            },
            [](void* pixels, std::size_t bytes) {
                const auto* first = static_cast<const std::uint8_t*>(pixels);
                prepared.push_back({pixels, bytes, std::all_of(first, first + bytes, [&](std::uint8_t b) {
                                        return b == *first;
                                    })});
            }};
}

class LazyBitmap : public ::testing::Test {
protected:
    LazyBitmap() : previous_(TBitmap::SetAllocator(ScribblingAllocator())) {
        discards = 0;
        prepared.clear();
    }
    ~LazyBitmap() override {
        TBitmap::SetAllocator(previous_);
        BandedSurface::SetBudget(budget_);
    }

    // Room for about `bands` bands of a bitmap `width` wide.
    void LimitTo(int bands, int width) {
        BandedSurface::SetBudget(static_cast<std::size_t>(bands) * kBand * static_cast<std::size_t>(width));
    }

    // Draws with `draw` on the reference and on a bitmap with room for `bands` bands, reads the latter
    // top to bottom `rounds` times, and compares every pixel. `draw` may read the bitmap it draws on.
    void ExpectDrawnAlike(int w, int h, int bands, int rounds, const std::function<void(TBitmap&)>& draw);

    // Draws the ruler grid on the whole bitmap.
    void DrawChart(TBitmap& bitmap) {
        TCanvas canvas(bitmap, text_);
        DrawRulerGrid(&canvas, bitmap.Width(), bitmap.Height());
    }

    FakeTextRasterizer text_;

private:
    TBitmap::Allocator previous_;
    std::size_t budget_ = BandedSurface::Budget();
};

void ReadEveryRow(const TBitmap& bitmap) {
    for (int y = 0; y < bitmap.Height(); ++y)
        (void)bitmap.ScanLine(y);
}

// The reference: every band drawn and kept for good, whatever the budget.
void KeepEveryRow(TBitmap& bitmap) {
    for (int y = 0; y < bitmap.Height(); ++y)
        (void)bitmap.ScanLine(y);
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

// Every pixel and the palette, with the first difference named.
void ExpectSamePixels(const TBitmap& actual, const TBitmap& expected) {
    ASSERT_EQ(actual.PaletteSize(), expected.PaletteSize());
    for (int i = 0; i < expected.PaletteSize(); ++i)
        ASSERT_EQ(actual.PaletteColor(i), expected.PaletteColor(i)) << "palette index " << i;
    for (int y = 0; y < expected.Height(); ++y)
        ASSERT_EQ(
            std::memcmp(actual.ScanLine(y), expected.ScanLine(y), static_cast<std::size_t>(expected.Width())),
            0)
            << "row " << y;
}

void LazyBitmap::ExpectDrawnAlike(int w, int h, int bands, int rounds,
                                  const std::function<void(TBitmap&)>& draw) {
    TBitmap expected(w, h);
    KeepEveryRow(expected);
    draw(expected);
    LimitTo(bands, w);
    TBitmap lazy(w, h);
    draw(lazy);
    for (int round = 0; round < rounds; ++round)
        ReadEveryRow(lazy);
    ExpectSamePixels(lazy, expected);
}

struct SizeCase {
    int width, height;
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }
};

class LazyBitmapSizes : public LazyBitmap, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(LazyBitmapSizes, ReadsInAnyOrderAsIfDrawnAtOnce) {
    const int w = GetParam().width, h = GetParam().height;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        TBitmap expected(w, h);
        KeepEveryRow(expected);
        DrawMix(expected, seed, 300, [] {});

        LimitTo(3, w);
        TBitmap lazy(w, h);
        std::mt19937 order(seed * 7919);
        // Some rows are read while the drawing goes on, the rest in a random order afterwards, twice:
        // with room for three bands, bands are given back and drawn again many times.
        DrawMix(lazy, seed, 300, [&] {
            if (order() % 16 == 0)
                (void)static_cast<const TBitmap&>(lazy).ScanLine(static_cast<int>(order() % h));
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
                for (int i = 0; i < rows; ++i) {
                    const int row = band * kBand + (start + i) % rows;
                    const TBitmap& reader = lazy;
                    ASSERT_EQ(
                        std::memcmp(reader.ScanLine(row), static_cast<const TBitmap&>(expected).ScanLine(row),
                                    static_cast<std::size_t>(w)),
                        0)
                        << "seed " << seed << " row " << row;
                }
            }
        }
        ExpectSamePixels(lazy, expected);
        EXPECT_LE(lazy.Surface().MaterialisedBytes(), static_cast<std::size_t>(3) * kBand * w);
    }
    if (h > 4 * kBand) {
        EXPECT_GT(discards, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LazyBitmapSizes,
                         ::testing::Values(SizeCase{1, 1}, SizeCase{7, kBand - 1}, SizeCase{7, kBand},
                                           SizeCase{7, kBand + 1}, SizeCase{31, 2 * kBand + 3},
                                           SizeCase{64, 5 * kBand}, SizeCase{3, 40 * kBand},
                                           SizeCase{257, 9 * kBand - 1}));

TEST_F(LazyBitmap, DrawsOnlyTheBandsThatAreRead) {
    constexpr int w = 831, h = 150 * kBand;
    TBitmap bitmap(w, h);
    DrawChart(bitmap);
    EXPECT_EQ(bitmap.Surface().MaterialisedBytes(), 0u);
    (void)static_cast<const TBitmap&>(bitmap).ScanLine(h - 1);
    EXPECT_EQ(bitmap.Surface().MaterialisedBytes(), static_cast<std::size_t>(kBand) * w);
}

// Tall enough for its record to fill several blocks.
TEST_F(LazyBitmap, TheChartReadBackToFrontMatchesTheChartDrawnAtOnce) {
    constexpr int w = 120, h = 600 * kBand + 17;
    TBitmap expected(w, h);
    KeepEveryRow(expected);
    DrawChart(expected);
    LimitTo(4, w);
    TBitmap lazy(w, h);
    DrawChart(lazy);
    for (int y = h - 1; y >= 0; --y)
        ASSERT_EQ(std::memcmp(static_cast<const TBitmap&>(lazy).ScanLine(y),
                              static_cast<const TBitmap&>(expected).ScanLine(y), w),
                  0)
            << "row " << y;
    EXPECT_GT(discards, 0);
    ExpectSamePixels(lazy, expected);
}

// Painting peeks at rows: it sees exactly what reading them would, between any drawing calls, and
// nothing is drawn into the bitmap's own memory for it.
TEST_F(LazyBitmap, PeekedRowsMatchTheBitmapDrawnAtOnceAndCostItNoMemory) {
    constexpr int w = 45, h = 7 * kBand + 5;
    TBitmap expected(w, h);
    KeepEveryRow(expected);
    TBitmap lazy(w, h);
    std::mt19937 order(3);
    for (unsigned stage = 1; stage <= 12; ++stage) {
        DrawMix(expected, stage, 60, [] {});
        DrawMix(lazy, stage, 60, [] {});
        for (int i = 0; i < 40; ++i) {
            const int row = static_cast<int>(order() % h);
            const std::uint8_t* peeked = lazy.PeekLine(row);
            ASSERT_EQ(std::memcmp(peeked, static_cast<const TBitmap&>(expected).ScanLine(row), w), 0)
                << "stage " << stage << " row " << row;
        }
    }
    EXPECT_EQ(lazy.Surface().MaterialisedBytes(), 0u);
    ExpectSamePixels(lazy, expected);
}

// Runs of peeked rows stop at the end of the rows that lie together, never past the bitmap, and
// bands held in the bitmap's own memory (here one written to directly) are peeked there.
TEST_F(LazyBitmap, PeekedRunsOfRowsLieTogether) {
    constexpr int w = 12, h = 3 * kBand + 10;
    TBitmap bitmap(w, h);
    DrawChart(bitmap);
    std::uint8_t* written = bitmap.ScanLine(kBand + 1);
    std::fill(written, written + w, bitmap.ColorIndex(clRed));
    const struct {
        int y, count, rows;
    } runs[] = {{0, 1, 1},         {0, 500, kBand},         {5, 10, 10},  {kBand - 3, 10, 3},
                {kBand + 1, 2, 2}, {3 * kBand + 4, 100, 6}, {h - 1, 1, 1}};
    for (const auto& run : runs) {
        const TBitmap::LineRun peeked = bitmap.PeekLines(run.y, run.count);
        ASSERT_EQ(peeked.rows, run.rows) << "from row " << run.y;
        std::vector<std::uint8_t> copy(peeked.pixels,
                                       peeked.pixels + static_cast<std::size_t>(peeked.rows) * w);
        for (int row = 0; row < peeked.rows; ++row)
            ASSERT_EQ(std::memcmp(copy.data() + static_cast<std::size_t>(row) * w,
                                  static_cast<const TBitmap&>(bitmap).ScanLine(run.y + row), w),
                      0)
                << "from row " << run.y << ", row " << row;
    }
    EXPECT_EQ(bitmap.PeekLine(kBand + 1), written);
}

// A band's memory is made ready in one request just before the band is drawn on it, each time it is
// drawn: when first read, and when read again after giving its memory back. Reads of a band already
// drawn ask nothing of the memory.
TEST_F(LazyBitmap, MakesABandsMemoryReadyJustBeforeDrawingIt) {
    constexpr int w = 33, h = 5 * kBand + 10;
    LimitTo(2, w);
    TBitmap bitmap(w, h);
    DrawChart(bitmap);
    const TBitmap& reader = bitmap;
    const struct {
        int row;
        int preparedBand;  // -1: none
    } reads[] = {{5 * kBand + 9, 5}, {5 * kBand, -1},    {0, 0}, {kBand - 1, -1}, {2 * kBand, 2},
                 {5 * kBand + 1, 5}, {2 * kBand + 7, -1}};
    for (const auto& read : reads) {
        prepared.clear();
        const std::uint8_t* row = reader.ScanLine(read.row);
        if (read.preparedBand < 0) {
            EXPECT_TRUE(prepared.empty()) << "row " << read.row;
            continue;
        }
        const int first = read.preparedBand * kBand;
        const int rows = std::min(kBand, h - first);
        const std::uint8_t* bandStart = row - static_cast<std::ptrdiff_t>(read.row - first) * w;
        EXPECT_EQ(prepared, (std::vector<Prepared>{{bandStart, static_cast<std::size_t>(rows) * w, true}}))
            << "row " << read.row;
    }
    EXPECT_GT(discards, 0);
}

// Rows written through ScanLine are not in the record: their band keeps its memory for good, and
// drawing goes on over what was written.
TEST_F(LazyBitmap, RowsWrittenDirectlyKeepTheirPixels) {
    constexpr int w = 40, h = 30 * kBand;
    auto draw = [](TBitmap& bitmap) {
        DrawMix(bitmap, 11, 100, [] {});
        std::uint8_t* row = bitmap.ScanLine(5 * kBand + 3);
        std::fill(row, row + w, bitmap.ColorIndex(RGB(0, 255, 0)));
        DrawMix(bitmap, 12, 100, [] {});
    };
    ExpectDrawnAlike(w, h, 2, 3, draw);
    EXPECT_GT(discards, 0);
}

// Thousands of operations on a few bands: a band's operations run on from one block of the record
// into the next, and every band is drawn again many times.
TEST_F(LazyBitmap, ABandsOperationsReadTheSameAcrossTheRecordsBlocks) {
    constexpr int w = 50, h = 3 * kBand;
    ExpectDrawnAlike(w, h, 1, 2, [](TBitmap& bitmap) {
        int call = 0;
        DrawMix(bitmap, 21, 2500, [&] {
            if (++call % 200 == 0)
                (void)static_cast<const TBitmap&>(bitmap).ScanLine(call / 200 * 29 % h);
        });
    });
    EXPECT_GT(discards, 0);
}

// A text too long for one block of the record gets a block of its own; what comes before and after
// it in the same bands still reads in order.
TEST_F(LazyBitmap, ATextLongerThanABlockReadsTheSame) {
    constexpr int w = 36100, h = 2 * kBand;
    auto draw = [](TBitmap& bitmap) {
        DrawMix(bitmap, 31, 40, [] {});
        FakeTextRasterizer text;
        TCanvas canvas(bitmap, text);
        std::string digits;
        for (int i = 0; i < 6000; ++i)
            digits += static_cast<char>('0' + i * 7 % 10);
        canvas.TextOut(-5, kBand - 4, digits);
        DrawMix(bitmap, 32, 40, [] {});
    };
    ExpectDrawnAlike(w, h, 1, 1, draw);
}

// A record that grows large beside the pixels it stands for is replaced by the pixels themselves;
// nothing changes for whoever reads them.
TEST_F(LazyBitmap, AFlattenedRecordReadsTheSame) {
    constexpr int w = 20, h = 4 * kBand;
    TBitmap expected(w, h);
    KeepEveryRow(expected);
    DrawMix(expected, 5, 12000, [] {});
    TBitmap lazy(w, h);
    (void)static_cast<const TBitmap&>(lazy).ScanLine(kBand);
    DrawMix(lazy, 5, 12000, [] {});
    EXPECT_EQ(lazy.Surface().MaterialisedBytes(), static_cast<std::size_t>(w) * h);
    ExpectSamePixels(lazy, expected);
}

}  // namespace
