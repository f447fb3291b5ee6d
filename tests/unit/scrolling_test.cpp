// Scrolling the chart: WM_VSCROLL sent to the scroll box, and the wheel through the form's handler.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "MainFormFixture.h"
#include "TCanvas.h"

namespace {

constexpr int kMax = 15000 - 476;  // the chart's height less the box's inside

class Scrolling : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        ShowAndActivate();
        box = Form1->ScrollBox1;
        ASSERT_EQ(box->VertMaxPosition(), kMax);
    }

    // Puts the chart at `position` and forgets the scrolling that took.
    void StartAt(int position) {
        box->SetVertPosition(position);
        ASSERT_EQ(box->VertPosition(), position);
        app.backend.scrolls.clear();
    }

    TScrollBox* box = nullptr;
};

struct ScrollCase {
    const char* name;
    int start;
    UINT message;
    WPARAM wParam;
    int expected;
    friend void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }
};

ScrollCase Request(const char* name, int start, WPARAM request, int expected) {
    return {name, start, WM_VSCROLL, request, expected};
}

ScrollCase Key(const char* name, int start, WPARAM key, int expected) {
    return {name, start, WM_KEYDOWN, key, expected};
}

std::string CaseName(const ::testing::TestParamInfo<ScrollCase>& info) {
    return info.param.name;
}

class ScrollMessages : public Scrolling, public ::testing::WithParamInterface<ScrollCase> {};

// A line is 8 px, a page the box's 476 px inside; every request is clamped to [0, 15000 - 476], and a
// move scrolls the window's contents by the opposite amount. The keys a focused scroll box reacts to
// make the same moves as the matching scroll requests.
TEST_P(ScrollMessages, MoveThePositionWithinRange) {
    const ScrollCase& c = GetParam();
    StartAt(c.start);
    EXPECT_EQ(SendMessage(box->Handle(), c.message, c.wParam, 0), 0);
    EXPECT_EQ(box->VertPosition(), c.expected);
    const auto scrolls = app.backend.ScrollsOf(*box);
    if (c.expected == c.start) {
        EXPECT_TRUE(scrolls.empty());
    } else {
        ASSERT_EQ(scrolls.size(), 1u);
        EXPECT_EQ(scrolls[0].dx, 0);
        EXPECT_EQ(scrolls[0].dy, c.start - c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ScrollMessages,
    ::testing::Values(Request("LineDown", 0, SB_LINEDOWN, 8), Request("LineUp", 800, SB_LINEUP, 792),
                      Request("LineUpAtTheTop", 0, SB_LINEUP, 0),
                      Request("LineUpNearTheTop", 5, SB_LINEUP, 0),
                      Request("LineDownAtTheBottom", kMax, SB_LINEDOWN, kMax),
                      Request("LineDownNearTheBottom", kMax - 3, SB_LINEDOWN, kMax),
                      Request("PageDown", 0, SB_PAGEDOWN, 476), Request("PageUp", 1000, SB_PAGEUP, 524),
                      Request("ThumbPosition", 0, MakeScrollWParam(SB_THUMBPOSITION, 1234), 1234),
                      Request("ThumbTrack", 1234, MakeScrollWParam(SB_THUMBTRACK, 40), 40),
                      Request("ThumbPastTheEnd", 0, MakeScrollWParam(SB_THUMBTRACK, 20000), kMax),
                      Request("Top", 800, SB_TOP, 0), Request("Bottom", 800, SB_BOTTOM, kMax),
                      Request("EndScroll", 800, SB_ENDSCROLL, 800)),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Keys, ScrollMessages,
    ::testing::Values(
        Key("Down", 800, VK_DOWN, 808), Key("Up", 800, VK_UP, 792), Key("PageDown", 800, VK_NEXT, 800 + 476),
        Key("PageUp", 800, VK_PRIOR, 800 - 476), Key("Home", 800, VK_HOME, 0), Key("End", 800, VK_END, kMax),
        Key("UpAtTheTop", 0, VK_UP, 0), Key("UpNearTheTop", 5, VK_UP, 0),
        Key("PageUpNearTheTop", 100, VK_PRIOR, 0), Key("HomeAtTheTop", 0, VK_HOME, 0),
        Key("DownAtTheBottom", kMax, VK_DOWN, kMax), Key("DownNearTheBottom", kMax - 3, VK_DOWN, kMax),
        Key("PageDownNearTheBottom", kMax - 100, VK_NEXT, kMax), Key("EndAtTheBottom", kMax, VK_END, kMax),
        Key("LeftDoesNothing", 800, VK_LEFT, 800), Key("TabDoesNothingHere", 800, VK_TAB, 800)),
    CaseName);

TEST_F(Scrolling, MessagesToNoWindowReturnZeroAndDoNothing) {
    StartAt(800);
    for (const HWND nowhere : {static_cast<HWND>(nullptr), reinterpret_cast<HWND>(std::uintptr_t{0x3})}) {
        EXPECT_EQ(SendMessage(nowhere, WM_VSCROLL, SB_LINEDOWN, 0), 0);
    }
    EXPECT_EQ(box->VertPosition(), 800);
    EXPECT_TRUE(app.backend.scrolls.empty());
}

TEST_F(Scrolling, MessagesToAFreedWindowDoNothing) {
    const HWND handle = box->Handle();
    box->DestroyHandle();
    EXPECT_EQ(SendMessage(handle, WM_VSCROLL, SB_LINEDOWN, 0), 0);
    EXPECT_EQ(box->VertPosition(), 0);
}

struct WheelCase {
    int delta;
    int move;
    friend void PrintTo(const WheelCase& c, std::ostream* os) { *os << "delta " << c.delta; }
};

class WheelHandler : public Scrolling, public ::testing::WithParamInterface<WheelCase> {};

// A turn towards the user (negative delta) moves the chart one line down, anything else one line up;
// one line per event, however far the wheel turned.
TEST_P(WheelHandler, MovesOneLinePerEvent) {
    const WheelCase& c = GetParam();
    StartAt(800);
    bool handled = false;
    Form1->FormMouseWheel(Form1, TShiftState(), c.delta, TPoint{100, 100}, handled);
    EXPECT_EQ(box->VertPosition(), 800 + c.move);
    ASSERT_EQ(app.backend.ScrollsOf(*box).size(), 1u);
    EXPECT_EQ(app.backend.ScrollsOf(*box)[0].dy, -c.move);
}

INSTANTIATE_TEST_SUITE_P(Deltas, WheelHandler,
                         ::testing::Values(WheelCase{-360, 8}, WheelCase{-120, 8}, WheelCase{-1, 8},
                                           WheelCase{0, -8}, WheelCase{1, -8}, WheelCase{120, -8}),
                         [](const ::testing::TestParamInfo<WheelCase>& info) {
                             const int d = info.param.delta;
                             return (d < 0 ? "Minus" : "Plus") + std::to_string(d < 0 ? -d : d);
                         });

struct RoutingCase {
    const char* name;
    void (*focus)();
    int move;  // of one turn towards the user
    friend void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.name; }
};

class WheelRouting : public Scrolling, public ::testing::WithParamInterface<RoutingCase> {};

// The window system delivers the wheel to the form, which offers it to the focused control and then to
// each parent: the grid keeps it, anything else lets it reach the form's handler.
TEST_P(WheelRouting, ReachesTheFormsHandlerUnlessTheGridHasTheFocus) {
    const RoutingCase& c = GetParam();
    c.focus();
    StartAt(800);
    Form1->WindowMouseWheel(TShiftState(), -120, TPoint{400, 300}, 0);
    EXPECT_EQ(box->VertPosition(), 800 + c.move);
    EXPECT_EQ(app.backend.ScrollsOf(*box).size(), c.move == 0 ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Focus, WheelRouting,
    ::testing::Values(RoutingCase{"PageControlAfterActivation", [] {}, 8},
                      RoutingCase{"ScrollBoxClicked", [] { Form1->WindowFocusedControl(Form1->ScrollBox1); },
                                  8},
                      RoutingCase{"GridBySetFocus", [] { Form1->DBGrid1->SetFocus(); }, 0},
                      RoutingCase{"GridClicked", [] { Form1->WindowFocusedControl(Form1->DBGrid1); }, 0}),
    [](const ::testing::TestParamInfo<RoutingCase>& info) { return std::string(info.param.name); });

// An event with no vertical movement (a horizontal turn, or a device's zero-delta gesture marker) is
// not a vertical wheel event: the form's handler does not run, so nothing scrolls, not even one line up
// as a real zero delta handed to the handler would.
TEST_F(Scrolling, EventWithoutVerticalMovementCallsNothing) {
    int calls = 0;
    Form1->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool&) { ++calls; };
    StartAt(800);
    Form1->WindowMouseWheel(TShiftState(), 0, TPoint{400, 300}, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(box->VertPosition(), 800);
    Form1->WindowMouseWheel(TShiftState(), -120, TPoint{400, 300}, 0);
    EXPECT_EQ(calls, 1);
}

// Drawing on the chart asks for the part of the change that is on screen to be painted again, and
// for nothing when none of it is: the rest is painted when it is scrolled into view.
TEST_F(Scrolling, DrawingRepaintsOnlyWhatIsOnScreen) {
    // A line from (Left, Top) to (Right, Bottom), or a filled box.
    const struct {
        const char* what;
        TRect drawn;
        bool box;
        std::vector<TRect> repainted;  // in the box's client coordinates
    } cases[] = {
        {"a row in view", {0, 1100, 831, 1100}, false, {{0, 100, 831, 101}}},
        {"a row above", {0, 999, 831, 999}, false, {}},
        {"the last row in view", {0, 1475, 831, 1475}, false, {{0, 475, 831, 476}}},
        {"a row below", {0, 1476, 831, 1476}, false, {}},
        {"a line down the whole chart", {5, 0, 5, 15000}, false, {{5, 0, 6, 476}}},
        {"a box across the top edge", {100, 990, 200, 1010}, true, {{100, 0, 200, 10}}},
    };
    StartAt(1000);
    TCanvas* canvas = Form1->Image1->Canvas();
    for (const auto& c : cases) {
        app.backend.invalidated.clear();
        if (c.box) {
            canvas->FillRect(c.drawn);
        } else {
            canvas->MoveTo(c.drawn.Left, c.drawn.Top);
            canvas->LineTo(c.drawn.Right, c.drawn.Bottom);
        }
        std::vector<TRect> repainted;
        for (const auto& call : app.backend.invalidated) {
            EXPECT_EQ(call.control, box) << c.what;
            repainted.push_back(call.rect);
        }
        EXPECT_EQ(repainted, c.repainted) << c.what;
    }
}

}  // namespace
