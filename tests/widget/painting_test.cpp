// The chart's viewport shows the chart's bitmap at the scroll position.

#include <string>

#include "main_window_fixture.h"

namespace {
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kBlack = 0xFF000000;

struct ChartPixel {
    int x, y;
    QRgb rgb;
};
// Pixels of the chart's top: a short dotted black tick at y = 10, the dotted grey row at y = 100 and
// a dotted grey guide line at x = 184.
const ChartPixel kTopPixels[] = {
    {0, 10, kBlack},   {1, 10, kWhite},    {2, 10, kBlack},    {3, 10, kWhite},   {4, 10, kBlack},
    {5, 10, kWhite},   {200, 100, kGrey},  {201, 100, kWhite}, {202, 100, kGrey}, {203, 100, kWhite},
    {204, 100, kGrey}, {205, 100, kWhite}, {184, 7, kWhite},   {184, 8, kGrey},   {184, 9, kWhite},
    {184, 10, kGrey},  {183, 8, kWhite},   {185, 8, kWhite},
};

std::string At(int x, int y) {
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}
}  // namespace

TEST_F(MainWindowTest, ShowsTheRuledChartFromTheTop) {
    const QImage chart = GrabChart();
    for (const ChartPixel& p : kTopPixels)
        EXPECT_EQ(chart.pixel(p.x, p.y), p.rgb) << At(p.x, p.y);

    // The label of the row at y = 50 sits on its own white box, cut into the row's grey line.
    TCanvas* canvas = Form1->Image1->Canvas();
    const QRect box(10, 45, canvas->TextWidth("50"), canvas->TextHeight("50"));
    ASSERT_GT(box.width(), 0);
    int black = 0;
    int grey = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            black += chart.pixel(x, y) == kBlack;
            grey += chart.pixel(x, y) == kGrey;
        }
    EXPECT_GT(black, 0);
    EXPECT_EQ(grey, 0);
    // Either side of the box the row's dots go on: grey at even x.
    const int pastBox = box.left() + box.width() + (box.left() + box.width()) % 2;
    EXPECT_EQ(chart.pixel(box.left() - 2, 50), kGrey);
    EXPECT_EQ(chart.pixel(pastBox, 50), kGrey);
}

TEST_F(MainWindowTest, ALineDownShowsTheSameChart8PixelsHigher) {
    const QImage before = GrabChart();
    ScrollChart(SB_LINEDOWN);
    ASSERT_EQ(Form1->ScrollBox1->VertPosition(), 8);
    const QImage after = GrabChart();

    for (const ChartPixel& p : kTopPixels) {
        if (p.y < 8)
            continue;
        EXPECT_EQ(after.pixel(p.x, p.y - 8), p.rgb) << At(p.x, p.y - 8);
    }
    const int kept = before.height() - 8;
    EXPECT_EQ(FirstDifference(after.copy(0, 0, after.width(), kept), before.copy(0, 8, before.width(), kept)),
              "");
}

TEST_F(MainWindowTest, ViewportShowsExactlyTheBitmapAtEveryScrollPosition) {
    const struct {
        const char* name;
        int code;
        int times;
    } steps[] = {
        {"at the top", SB_TOP, 1},       {"3 lines down", SB_LINEDOWN, 3}, {"a page down", SB_PAGEDOWN, 1},
        {"a line up", SB_LINEUP, 1},     {"2 pages down", SB_PAGEDOWN, 2}, {"a page up", SB_PAGEUP, 1},
        {"at the bottom", SB_BOTTOM, 1}, {"5 lines up", SB_LINEUP, 5},     {"back at the top", SB_TOP, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        for (int i = 0; i < step.times; ++i)
            ScrollChart(step.code);
        EXPECT_EQ(FirstDifference(GrabChart(), ExpectedChart()), "");
        EXPECT_EQ(FirstDifference(ChartOnScreen(), ExpectedChart()), "") << "in the window's backing store";
    }
}

// Painting takes the chart's rows from its record, band by band, into one reused buffer: paged through
// from the top to the bottom, the whole chart shows right and its bitmap's own memory is never drawn on.
TEST_F(MainWindowTest, PaintingTheWholeChartLeavesItsBitmapUndrawn) {
    const TBitmap& chart = *Form1->Image1->Bitmap();
    const int bottom = chart.Height() - Form1->ScrollBox1->ClientRect().Height();
    for (int page = 0; page < 100 && !HasFailure(); ++page) {
        SCOPED_TRACE("at " + std::to_string(Form1->ScrollBox1->VertPosition()));
        EXPECT_EQ(FirstDifference(GrabChart(), ExpectedChart()), "");
        if (Form1->ScrollBox1->VertPosition() == bottom)
            break;
        ScrollChart(SB_PAGEDOWN);
    }
    ASSERT_EQ(Form1->ScrollBox1->VertPosition(), bottom);
    EXPECT_EQ(chart.MaterialisedBytes(), 0u);
}
