// The chart on screen is the chart's bitmap, pixel for pixel, at every scroll position however it was
// reached: painting hands the bitmap's own rows to GDI, and scrolling moves the window's content and
// repaints only the strip it exposes.

#include "Win32Api.h"

#include "backend_fixture.h"

#include "TBitmap.h"
#include "Win32BitmapPainter.h"

namespace {
struct ScrollCase {
    const char* name;
    std::vector<WPARAM> requests;  // WM_VSCROLL requests, in order
    int position;
};

class ChartPaintingTest : public Win32WindowTest, public ::testing::WithParamInterface<ScrollCase> {};

const int kMax = 15000 - 476;

INSTANTIATE_TEST_SUITE_P(
    Positions, ChartPaintingTest,
    ::testing::Values(ScrollCase{"AtTheTop", {}, 0}, ScrollCase{"OneLineDown", {SB_LINEDOWN}, 8},
                      ScrollCase{"LinesDownAndUp", {SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEUP}, 16},
                      ScrollCase{"ThumbInTheMiddle", {MakeScrollWParam(SB_THUMBPOSITION, 7001)}, 7001},
                      ScrollCase{"PageDownFromTheThumb",
                                 {MakeScrollWParam(SB_THUMBPOSITION, 1234), SB_PAGEDOWN, SB_LINEUP},
                                 1234 + 476 - 8},
                      ScrollCase{"Bottom", {SB_BOTTOM}, kMax},
                      ScrollCase{"PastTheBottom", {SB_BOTTOM, SB_LINEDOWN}, kMax}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace

TEST_P(ChartPaintingTest, ScreenShowsTheBitmapAtThePosition) {
    const ScrollCase& c = GetParam();
    for (WPARAM request : c.requests) {
        SendMessageW(Window(Form1->ScrollBox1), WM_VSCROLL, request, 0);
        Pump();
    }
    ASSERT_EQ(Form1->ScrollBox1->VertPosition(), c.position);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    GetScrollInfo(Window(Form1->ScrollBox1), SB_VERT, &info);
    EXPECT_EQ(info.nPos, c.position);
    EXPECT_EQ(FirstDifference(ChartOnScreen(), ExpectedChart(), 831), "");
}

// Wheeling a notch at a time, each notch painted before the next, as a hand on the wheel does: every
// strip that scrolling exposes is painted from the right rows, all the way to the bottom and back.
TEST_F(Win32WindowTest, WheelingToTheBottomAndBackUpPaintsEveryExposedStrip) {
    HWND box = Window(Form1->ScrollBox1);
    const auto turn = [&](int notches, int delta) {
        for (int i = 0; i < notches; ++i) {
            Wheel(box, delta);
            Pump();
        }
    };
    turn((kMax + 7) / 8, -120);
    ASSERT_EQ(Form1->ScrollBox1->VertPosition(), kMax);
    EXPECT_EQ(FirstDifference(ChartOnScreen(), ExpectedChart(), 831), "") << "at the bottom";
    turn(100, 120);
    ASSERT_EQ(Form1->ScrollBox1->VertPosition(), kMax - 800);
    EXPECT_EQ(FirstDifference(ChartOnScreen(), ExpectedChart(), 831), "") << "100 notches up";
}

// Notches queued faster than they are handled (a fast wheel): each move paints the strip it exposes
// at once, so the screen shows the chart at every step of the burst, not pixels carried along from a
// strip that no paint has reached yet (a WM_PAINT waits until the queue runs dry).
TEST_F(Win32WindowTest, EveryMoveOfABurstPaintsWhatItExposes) {
    HWND box = Window(Form1->ScrollBox1);
    RECT r;
    GetWindowRect(box, &r);
    const LPARAM where = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const struct {
        int notches;
        int delta;
        int position;
    } bursts[] = {{100, -120, 800}, {1900, -120, kMax}, {60, 120, kMax - 480}};
    for (const auto& burst : bursts) {
        for (int i = 0; i < burst.notches; ++i)
            PostMessageW(box, WM_MOUSEWHEEL,
                         MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(burst.delta))), where);
        // Only the burst is handled: no WM_PAINT runs after it.
        MSG message;
        while (PeekMessageW(&message, box, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE))
            DispatchMessageW(&message);
        ASSERT_EQ(Form1->ScrollBox1->VertPosition(), burst.position);
        EXPECT_EQ(FirstDifference(ChartOnScreenNow(), ExpectedChart(), 831), "") << "at " << burst.position;
    }
}

namespace {
// GDI's StretchDIBits with its calls counted, put in place of the painter's for a test's lifetime.
class CountedStretchDib {
public:
    CountedStretchDib() : previous_(SetStretchDib(&Stretch)) { calls = rows = 0; }
    ~CountedStretchDib() { SetStretchDib(previous_); }
    CountedStretchDib(const CountedStretchDib&) = delete;
    CountedStretchDib& operator=(const CountedStretchDib&) = delete;

    static inline int calls = 0;
    static inline int rows = 0;  // the rows the calls painted, all told

private:
    static int Stretch(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                       int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
        ++calls;
        rows += height;
        return StretchDIBits(dc, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight, bits, info,
                             usage, rop);
    }

    StretchDibFunction previous_;
};
}  // namespace

// A whole repaint of the chart paints each run of rows that lie together in one call, at every page
// of the chart from the top to the bottom: while the chart's bitmap is only recorded, a run is one band
// of 64 rows replayed for painting, so the bitmap itself is never drawn on.
TEST_F(Win32WindowTest, RepaintingTheChartTakesOneCallPerBandAndLeavesItsBitmapUndrawn) {
    const CountedStretchDib counted;
    HWND box = Window(Form1->ScrollBox1);
    const int shown = Form1->ScrollBox1->ClientRect().Height();
    for (int page = 0; page < 40; ++page) {
        const int top = Form1->ScrollBox1->VertPosition();
        SCOPED_TRACE("at " + std::to_string(top));
        Pump();
        CountedStretchDib::calls = CountedStretchDib::rows = 0;
        RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(CountedStretchDib::calls, (top + shown - 1) / 64 - top / 64 + 1);
        EXPECT_EQ(CountedStretchDib::rows, shown);
        EXPECT_EQ(FirstDifference(ChartOnScreen(), ExpectedChart(), 831), "");
        if (top == kMax || HasFailure())
            break;
        SendMessageW(box, WM_VSCROLL, SB_PAGEDOWN, 0);
    }
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), kMax);
    EXPECT_EQ(Form1->Image1->Bitmap()->MaterialisedBytes(), 0u);
}
