// Pixel rules of the canvas on small bitmaps, written out as pictures: one letter per pixel, S for
// the silver each test paints first so that untouched pixels stand out from white ones.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Exception.h"
#include "FakeTextRasterizer.h"
#include "IBackend.h"
#include "NoPixelMemory.h"
#include "Picture.h"
#include "TBitmap.h"
#include "TCanvas.h"

namespace {

// Paints the whole bitmap silver and leaves the brush white again.
void PaintBackground(TCanvas& canvas, const TBitmap& bitmap) {
    canvas.Brush()->SetColor(clSilver);
    canvas.FillRect({0, 0, bitmap.Width(), bitmap.Height()});
    canvas.Brush()->SetColor(clWhite);
}

// A canvas draws with the rasteriser it is given; no window system is installed here.
class Canvas : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(HasBackend()); }

    FakeTextRasterizer text;
};

struct LineCase {
    const char* name;
    int width, height;
    TColor color;
    TPenStyle style;
    TPoint from, to;
    Picture expected;
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class CanvasLines : public Canvas, public ::testing::WithParamInterface<LineCase> {};

TEST_P(CanvasLines, DrawsUpToButNotIncludingTheEndPoint) {
    const LineCase& c = GetParam();
    TBitmap bitmap(c.width, c.height);
    TCanvas canvas(bitmap, text);
    PaintBackground(canvas, bitmap);
    canvas.Pen()->SetColor(c.color);
    canvas.Pen()->SetStyle(c.style);
    canvas.MoveTo(c.from.X, c.from.Y);
    canvas.LineTo(c.to.X, c.to.Y);
    EXPECT_EQ(PictureOf(bitmap), c.expected);
    EXPECT_EQ(canvas.PenPos(), c.to);
}

// A dotted pen is on at a line's first pixel, then off, on, ...; the off pixels take the (white)
// brush colour.
INSTANTIATE_TEST_SUITE_P(
    Pixels, CanvasLines,
    ::testing::Values(
        LineCase{
            "SolidHorizontal", 8, 3, clGray, psSolid, {1, 1}, {5, 1}, {"SSSSSSSS", "SGGGGSSS", "SSSSSSSS"}},
        LineCase{"SolidDiagonal", 4, 4, clBlack, psSolid, {0, 0}, {3, 3}, {"KSSS", "SKSS", "SSKS", "SSSS"}},
        LineCase{"DottedRight", 8, 3, clGray, psDot, {0, 1}, {7, 1}, {"SSSSSSSS", "GWGWGWGS", "SSSSSSSS"}},
        LineCase{"DottedLeft", 8, 3, clGray, psDot, {7, 1}, {0, 1}, {"SSSSSSSS", "SGWGWGWG", "SSSSSSSS"}},
        LineCase{"DottedDown", 3, 5, clGray, psDot, {1, 0}, {1, 4}, {"SGS", "SWS", "SGS", "SWS", "SSS"}},
        LineCase{"DottedUp", 3, 5, clGray, psDot, {1, 4}, {1, 0}, {"SSS", "SWS", "SGS", "SWS", "SGS"}},
        LineCase{"PatternStartsAtEachLinesFirstPixel",
                 8,
                 3,
                 clGray,
                 psDot,
                 {1, 1},
                 {6, 1},
                 {"SSSSSSSS", "SGWGWGSS", "SSSSSSSS"}},
        // The grid's tick: black, still dotted, from x = 0 to 5.
        LineCase{"Tick", 8, 3, clBlack, psDot, {0, 1}, {5, 1}, {"SSSSSSSS", "KWKWKSSS", "SSSSSSSS"}},
        // Clipped lines keep their pattern's phase: x = 0 is pixel 5 of a line from x = -5.
        LineCase{
            "ClippedOnTheLeft", 8, 3, clGray, psDot, {-5, 1}, {8, 1}, {"SSSSSSSS", "WGWGWGWG", "SSSSSSSS"}},
        // x = 0 is pixel 2^31 of a line from INT_MIN: even, so on.
        LineCase{"FromIntMinToIntMax",
                 8,
                 3,
                 clGray,
                 psDot,
                 {INT_MIN, 1},
                 {INT_MAX, 1},
                 {"SSSSSSSS", "GWGWGWGW", "SSSSSSSS"}},
        // y = 4 is pixel INT_MAX - 4 of a line up from INT_MAX: odd, so off.
        LineCase{"UpFromIntMax",
                 3,
                 5,
                 clGray,
                 psDot,
                 {2, INT_MAX},
                 {2, INT_MIN},
                 {"SSW", "SSG", "SSW", "SSG", "SSW"}},
        LineCase{"AboveTheBitmap", 4, 2, clBlack, psSolid, {-3, -1}, {INT_MAX, -1}, {"SSSS", "SSSS"}},
        LineCase{"RightOfTheBitmap",
                 4,
                 2,
                 clBlack,
                 psSolid,
                 {INT_MAX, INT_MIN},
                 {INT_MAX, INT_MAX},
                 {"SSSS", "SSSS"}},
        LineCase{"AlongTheBottomEdgeOutside", 4, 2, clBlack, psSolid, {0, 2}, {4, 2}, {"SSSS", "SSSS"}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST_F(Canvas, ALaterRowOverwritesAGuideWhereTheyCross) {
    TBitmap bitmap(6, 5);
    TCanvas canvas(bitmap, text);
    PaintBackground(canvas, bitmap);
    canvas.Pen()->SetStyle(psDot);
    canvas.Pen()->SetColor(clGray);
    canvas.MoveTo(3, 0);
    canvas.LineTo(3, 5);
    canvas.Pen()->SetColor(clBlack);
    canvas.MoveTo(0, 2);
    canvas.LineTo(6, 2);
    // The guide was on at (3, 2); the row's gap there is painted over it.
    EXPECT_EQ(PictureOf(bitmap), (Picture{"SSSGSS", "SSSWSS", "KWKWKW", "SSSWSS", "SSSGSS"}));
}

// "ab" at (2, 1): a white box 2 x 6 px wide and 13 high over a gray dotted line at y = 5, with each
// glyph's ink (column 1, rows 2 to 10 of its cell) in the font colour.
TEST_F(Canvas, TextOutPaintsAnOpaqueBoxThatBreaksLinesAndInksTheGlyphs) {
    TBitmap bitmap(16, 16);
    TCanvas canvas(bitmap, text);
    PaintBackground(canvas, bitmap);
    canvas.Pen()->SetColor(clGray);
    canvas.Pen()->SetStyle(psDot);
    canvas.MoveTo(0, 5);
    canvas.LineTo(16, 5);
    canvas.Font()->SetColor(clRed);
    canvas.TextOut(2, 1, "ab");

    const std::string outside = "SSSSSSSSSSSSSSSS";
    const std::string box = "SSWWWWWWWWWWWWSS";
    const std::string ink = "SSWRWWWWWRWWWWSS";
    const std::string inkOnLine = "GWWRWWWWWRWWWWGW";
    EXPECT_EQ(PictureOf(bitmap), (Picture{outside, box, box, ink, ink, inkOnLine, ink, ink, ink, ink, ink,
                                          ink, box, box, outside, outside}));
    EXPECT_EQ(canvas.PenPos(), (TPoint{14, 1}));
    EXPECT_EQ(canvas.TextWidth("ab"), 12);
    EXPECT_EQ(canvas.TextHeight("ab"), 13);
}

// The canvas asks its own rasteriser, for the font it has now, once per character and font: a font
// change drops what it had, so the next text is measured and drawn in the new font.
TEST_F(Canvas, TextComesFromItsRasteriserInTheCurrentFont) {
    TBitmap bitmap(40, 40);
    TCanvas canvas(bitmap, text);
    text.textHeight = 17;
    canvas.TextOut(0, 0, "aba");
    EXPECT_EQ(canvas.PenPos(), (TPoint{3 * FakeTextRasterizer::GlyphAdvance, 0}));
    EXPECT_EQ(canvas.TextHeight("a"), 17);
    const TFontDesc small = canvas.Font()->Desc();
    ASSERT_EQ(text.glyphsAsked.size(), 2u);
    EXPECT_EQ(text.glyphsAsked[0], std::make_pair(small, U'a'));
    EXPECT_EQ(text.glyphsAsked[1], std::make_pair(small, U'b'));

    canvas.Font()->SetHeight(-20);
    const TFontDesc large = canvas.Font()->Desc();
    ASSERT_NE(large, small);
    canvas.TextOut(0, 20, "a");
    ASSERT_EQ(text.glyphsAsked.size(), 3u);
    EXPECT_EQ(text.glyphsAsked[2], std::make_pair(large, U'a'));
    EXPECT_EQ(text.metricsAsked, (std::vector<TFontDesc>{small, large}));
}

struct TextCase {
    const char* name;
    TPoint at;
    const char* text;
    Picture expected;
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class CanvasTextClipping : public Canvas, public ::testing::WithParamInterface<TextCase> {};

TEST_P(CanvasTextClipping, ClipsToTheBitmap) {
    const TextCase& c = GetParam();
    TBitmap bitmap(8, 8);
    TCanvas canvas(bitmap, text);
    PaintBackground(canvas, bitmap);
    canvas.Font()->SetColor(clRed);
    canvas.TextOut(c.at.X, c.at.Y, c.text);
    EXPECT_EQ(PictureOf(bitmap), c.expected);
}

const std::string kAllSilver = "SSSSSSSS";

INSTANTIATE_TEST_SUITE_P(
    Edges, CanvasTextClipping,
    ::testing::Values(
        // Box (-3,-4)-(3,9); the ink at x = -2 is cut off.
        TextCase{"AboveAndLeft", {-3, -4}, "0", Picture(8, "WWWSSSSS")},
        // Box (-5,0)-(7,13); the first glyph's ink at x = -4 is cut off, the second's at x = 2 shows.
        TextCase{
            "SecondGlyphAfterAClippedOne",
            {-5, 0},
            "ab",
            {"WWWWWWWS", "WWWWWWWS", "WWRWWWWS", "WWRWWWWS", "WWRWWWWS", "WWRWWWWS", "WWRWWWWS", "WWRWWWWS"}},
        // Box (5,2)-(11,15); ink at x = 6 from y = 4.
        TextCase{
            "BelowAndRight",
            {5, 2},
            "0",
            {kAllSilver, kAllSilver, "SSSSSWWW", "SSSSSWWW", "SSSSSWRW", "SSSSSWRW", "SSSSSWRW", "SSSSSWRW"}},
        TextCase{"AtIntMax", {INT_MAX, INT_MAX}, "12", Picture(8, kAllSilver)},
        TextCase{"AtIntMin", {INT_MIN, INT_MIN}, "12", Picture(8, kAllSilver)},
        TextCase{"JustLeftOfIntMax", {INT_MAX - 7, 0}, "12", Picture(8, kAllSilver)}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(Bitmap, FreshBitmapIsWhiteAtPaletteIndexZero) {
    TBitmap bitmap(3, 2);
    EXPECT_EQ(bitmap.PaletteSize(), 1);
    EXPECT_EQ(bitmap.ColorIndex(clWhite), 0);
    EXPECT_EQ(bitmap.ColorIndex(clWindow), 0) << "a system colour resolves to its plain value";
    EXPECT_EQ(PictureOf(bitmap), (Picture{"WWW", "WWW"}));
}

TEST(Bitmap, PaletteHoldsAtMost256Colours) {
    TBitmap bitmap(4, 1);
    // White plus 255 reds of other strengths fill it.
    for (int r = 0; r < 255; ++r)
        EXPECT_EQ(bitmap.ColorIndex(RGB(r, 0, 0)), r + 1);
    EXPECT_EQ(bitmap.PaletteSize(), 256);
    EXPECT_EQ(bitmap.ColorIndex(RGB(7, 0, 0)), 8) << "known colours are still found";

    EXPECT_THROW(bitmap.ColorIndex(RGB(255, 0, 0)), EOutOfResources);
    FakeTextRasterizer text;
    TCanvas canvas(bitmap, text);
    canvas.Pen()->SetColor(RGB(0, 255, 0));
    canvas.MoveTo(0, 0);
    EXPECT_THROW(canvas.LineTo(4, 0), EOutOfResources);
    EXPECT_EQ(bitmap.PaletteSize(), 256);
}

TEST(Bitmap, FailedAllocationRaisesOutOfResourcesNamingTheSize) {
    const NoPixelMemory noMemory;
    try {
        TBitmap bitmap(831, 15000);
        FAIL() << "no exception";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Out of memory: cannot create a bitmap of 831 x 15000 pixels");
    }
}

// Rows and columns outside the bitmap, through every way of reading or writing its rows: the
// failure names the place and the size, and no memory outside the bitmap is touched.
TEST(Bitmap, RowsAndColumnsOutsideRaiseInvalidOperationNamingTheSize) {
    TBitmap bitmap(5, 130);  // three bands of rows, the last one short
    const TBitmap& readOnly = bitmap;
    const std::string height = "whose height is 130 pixels";
    const std::string width = "whose width is 5 pixels";
    struct Access {
        const char* name;
        std::function<void()> call;
        std::string message;
    };
    const std::vector<Access> accesses{
        {"ScanLine(-1)", [&] { bitmap.ScanLine(-1); }, "Row -1 is outside the bitmap, " + height},
        {"ScanLine(130)", [&] { bitmap.ScanLine(130); }, "Row 130 is outside the bitmap, " + height},
        {"const ScanLine(130)", [&] { readOnly.ScanLine(130); }, "Row 130 is outside the bitmap, " + height},
        {"PeekLine(INT_MAX)", [&] { readOnly.PeekLine(INT_MAX); },
         "Row " + std::to_string(INT_MAX) + " is outside the bitmap, " + height},
        {"PeekLines(130, 4)", [&] { readOnly.PeekLines(130, 4); },
         "Row 130 is outside the bitmap, " + height},
        {"PeekLines(-5, 10)", [&] { readOnly.PeekLines(-5, 10); }, "Row -5 is outside the bitmap, " + height},
        {"Pixel(0, 130)", [&] { readOnly.Pixel(0, 130); }, "Row 130 is outside the bitmap, " + height},
        {"Pixel(5, 0)", [&] { readOnly.Pixel(5, 0); }, "Column 5 is outside the bitmap, " + width},
        {"Pixel(-1, 0)", [&] { readOnly.Pixel(-1, 0); }, "Column -1 is outside the bitmap, " + width},
    };
    for (const Access& access : accesses) {
        SCOPED_TRACE(access.name);
        try {
            access.call();
            ADD_FAILURE() << "no exception";
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.Message(), access.message);
        }
    }
    // The last row and the last run of rows are inside.
    EXPECT_EQ(readOnly.Pixel(4, 129), clWhite);
    EXPECT_EQ(readOnly.PeekLines(128, 10).rows, 2);
}

TEST(Bitmap, NegativeSizeRaisesOutOfResources) {
    for (const TPoint size : {TPoint{-1, 5}, TPoint{5, -1}}) {
        SCOPED_TRACE(std::to_string(size.X) + " x " + std::to_string(size.Y));
        EXPECT_THROW(TBitmap(size.X, size.Y), EOutOfResources);
    }
}

}  // namespace
