// Focus follows clicks and Tab / Shift+Tab through the class library and is shown on the focused
// control, keys go to the focused control, and every wheel message that reaches
// any of the program's windows goes to the form's one routing point: the chart scrolls one line per
// notch unless the focused grid takes the wheel, and the system never scrolls anything itself.

#include "Win32Api.h"

#include <string>

#include "Win32Backend.h"
#include "Win32Convert.h"
#include "Win32GridWindow.h"
#include "Win32Window.h"
#include "backend_fixture.h"

namespace {
void Click(HWND window, int x = 20, int y = 20) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// A key pressed in the window with the focus, taken through the message loop's own step, with Shift
// held or not.
void PressKey(WPARAM key, bool shift = false) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    HWND focused = GetFocus();
    ASSERT_NE(focused, nullptr);
    PostMessageW(focused, WM_KEYDOWN, key, 0);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, focused, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    static_cast<Win32Backend&>(Backend()).DispatchLoopMessage(message);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}
}  // namespace

TEST_F(Win32WindowTest, PageControlHasTheFocusAtStartAndClicksMoveIt) {
    EXPECT_EQ(Form1->ActiveControl(), Form1->PageControl1);
    EXPECT_EQ(GetFocus(), Window(Form1->PageControl1));
    const struct {
        const char* click;
        TWinControl* on;
        POINT at;
        TWinControl* focused;
    } steps[] = {
        {"grid", Form1->DBGrid1, {20, 20}, Form1->DBGrid1},
        {"chart", Form1->ScrollBox1, {20, 20}, Form1->ScrollBox1},
        {"tab", Form1->PageControl1, {20, 10}, Form1->PageControl1},
        {"chart again", Form1->ScrollBox1, {200, 300}, Form1->ScrollBox1},
        {"grid again", Form1->DBGrid1, {20, 20}, Form1->DBGrid1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.click);
        Click(Window(step.on), step.at.x, step.at.y);
        EXPECT_EQ(Form1->ActiveControl(), step.focused);
        EXPECT_EQ(GetFocus(), Window(step.focused));
    }
}

// Tab and Shift+Tab, pressed in whatever window has the focus, follow the form's tab order: page
// control, grid, chart, and around.
TEST_F(Win32WindowTest, TabAndShiftTabFollowTheTabOrderAndRoundAgain) {
    const struct {
        bool shift;
        TWinControl* focused;
    } steps[] = {
        {false, Form1->DBGrid1},   {false, Form1->ScrollBox1}, {false, Form1->PageControl1},
        {true, Form1->ScrollBox1}, {true, Form1->DBGrid1},     {true, Form1->PageControl1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.shift ? "Shift+Tab" : "Tab") + " to " + step.focused->Name());
        PressKey(VK_TAB, step.shift);
        EXPECT_EQ(Form1->ActiveControl(), step.focused);
        EXPECT_EQ(GetFocus(), Window(step.focused));
    }
}

// The focused chart scrolls from the keyboard; no other control passes its keys on to it.
TEST_F(Win32WindowTest, KeysScrollTheChartOnlyWhileItHasTheFocus) {
    const int page = Form1->ScrollBox1->ClientRect().Height();
    const int max = Form1->ScrollBox1->VertRange() - page;
    const struct {
        const char* name;
        WPARAM key;
        TWinControl* focused;
        int from;
        int to;
    } cases[] = {
        {"Down", VK_DOWN, Form1->ScrollBox1, 800, 808},
        {"Up", VK_UP, Form1->ScrollBox1, 800, 792},
        {"Page Down", VK_NEXT, Form1->ScrollBox1, 800, 800 + page},
        {"Page Up", VK_PRIOR, Form1->ScrollBox1, 800, 800 - page},
        {"Home", VK_HOME, Form1->ScrollBox1, 800, 0},
        {"End", VK_END, Form1->ScrollBox1, 800, max},
        {"Up near the top", VK_UP, Form1->ScrollBox1, 4, 0},
        {"Page Down with the grid focused", VK_NEXT, Form1->DBGrid1, 800, 800},
        {"End with the page control focused", VK_END, Form1->PageControl1, 800, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.from));
        c.focused->SetFocus();
        SendMessageW(Window(Form1->ScrollBox1), WM_VSCROLL, MakeScrollWParam(SB_THUMBPOSITION, c.from), 0);
        ASSERT_EQ(Form1->ScrollBox1->VertPosition(), c.from);
        PressKey(c.key);
        EXPECT_EQ(Form1->ScrollBox1->VertPosition(), c.to);
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_POS;
        GetScrollInfo(Window(Form1->ScrollBox1), SB_VERT, &info);
        EXPECT_EQ(info.nPos, c.to);
        EXPECT_EQ(Form1->ActiveControl(), c.focused);
    }
}

// The focused chart shows a dotted ring on its frame's inner line, the focused grid an arrow in its
// indicator column; each only while it has the focus.
TEST_F(Win32WindowTest, FocusIsShownOnTheChartsFrameAndTheGridsIndicator) {
    HWND box = Window(Form1->ScrollBox1);
    HWND grid = Window(Form1->DBGrid1);
    const auto* gridWindow = dynamic_cast<const Win32GridWindow*>(Win32Window::FromHandle(grid));
    ASSERT_NE(gridWindow, nullptr);
    const COLORREF face = ToColorRef(Form1->ScrollBox1->Color());
    const COLORREF black = ToColorRef(clBlack);
    // Along the top and the left inner line: every other pixel black, the ones between the face.
    const auto ring = [&] {
        return WindowPixel(box, true, 2, 1) == face && WindowPixel(box, true, 3, 1) == black &&
               WindowPixel(box, true, 1, 2) == face && WindowPixel(box, true, 1, 3) == black;
    };
    const int row = gridWindow->TitleHeight();
    const auto arrow = [&] {
        return WindowPixel(grid, false, (Form1->DBGrid1->IndicatorWidth() - 4) / 2,
                           row + (row - 7) / 2 + 3) == black;
    };
    const struct {
        TWinControl* focused;
        bool ring;
        bool arrow;
    } steps[] = {
        {Form1->PageControl1, false, false}, {Form1->DBGrid1, false, true},
        {Form1->ScrollBox1, true, false},    {Form1->PageControl1, false, false},
        {Form1->ScrollBox1, true, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.focused->Name());
        step.focused->SetFocus();
        EXPECT_EQ(WaitFor(ring, step.ring), step.ring);
        EXPECT_EQ(WaitFor(arrow, step.arrow), step.arrow);
    }
}

class WheelRoutingTest : public Win32WindowTest, public ::testing::WithParamInterface<const char*> {
protected:
    TWinControl* Target() const { return dynamic_cast<TWinControl*>(Form1->FindComponent(GetParam())); }
};

INSTANTIATE_TEST_SUITE_P(EveryWindow, WheelRoutingTest,
                         ::testing::Values("Form1", "PageControl1", "TabSheet2", "Panel1", "Panel2",
                                           "DBGrid1", "ScrollBox1"),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(WheelRoutingTest, EachNotchScrollsTheChartOneLineUnlessTheGridIsFocused) {
    TWinControl* target = GetParam() == std::string("Form1") ? Form1 : Target();
    ASSERT_NE(target, nullptr);
    Wheel(Window(target), -120);
    Wheel(Window(target), -120);
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), 16);
    Wheel(Window(target), 120);
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), 8);
    // Not vertical: nothing moves, and the system does not scroll sideways either.
    Wheel(Window(target), 120, WM_MOUSEHWHEEL);
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), 8);
    Pump();
    EXPECT_EQ(FirstDifference(ChartOnScreen(), ExpectedChart(), 831), "");
    // The focused grid takes the wheel, wherever the message arrives.
    Click(Window(Form1->DBGrid1));
    Wheel(Window(target), -120);
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), 8);
}

TEST_F(Win32WindowTest, WheelAtTheTopStaysThere) {
    Wheel(Window(Form1->ScrollBox1), 120);
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), 0);
}
