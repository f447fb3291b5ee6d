// Focus follows clicks and the Tab key through the class library, and every wheel message that reaches
// any of the program's windows goes to the form's one routing point: the chart scrolls one line per
// notch unless the focused grid takes the wheel, and the system never scrolls anything itself.

#include "Win32Api.h"

#include "Win32Backend.h"
#include "backend_fixture.h"

namespace {
void Click(HWND window) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
}

void PressTab(HWND focused) {
    PostMessageW(focused, WM_KEYDOWN, VK_TAB, 0);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, focused, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_TRUE(static_cast<Win32Backend&>(Backend()).HandleNavigationKey(message));
}
}  // namespace

TEST_F(Win32WindowTest, PageControlHasTheFocusAtStartAndAClickGivesItToTheGrid) {
    EXPECT_EQ(Form1->ActiveControl(), Form1->PageControl1);
    EXPECT_EQ(GetFocus(), Window(Form1->PageControl1));
    Click(Window(Form1->DBGrid1));
    EXPECT_EQ(Form1->ActiveControl(), Form1->DBGrid1);
    EXPECT_EQ(GetFocus(), Window(Form1->DBGrid1));
    // A click on the chart gives the focus to the control around it that takes it.
    Click(Window(Form1->ScrollBox1));
    EXPECT_EQ(Form1->ActiveControl(), Form1->PageControl1);
    EXPECT_EQ(GetFocus(), Window(Form1->PageControl1));
}

TEST_F(Win32WindowTest, TabMovesTheFocusInTabOrderAndRoundAgain) {
    PressTab(GetFocus());
    EXPECT_EQ(Form1->ActiveControl(), Form1->DBGrid1);
    EXPECT_EQ(GetFocus(), Window(Form1->DBGrid1));
    PressTab(GetFocus());
    EXPECT_EQ(Form1->ActiveControl(), Form1->PageControl1);
    EXPECT_EQ(GetFocus(), Window(Form1->PageControl1));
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
