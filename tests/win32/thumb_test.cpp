// Dragging the scroll bar's thumb on a chart taller than 65 535 pixels: the scroll messages carry 16
// bits of the position, so the back end takes the whole position from the bar itself. The drag is a
// real one, through the system's own tracking of the thumb.

#include "Win32Api.h"

#include <optional>
#include <thread>

#include "ChartForm.h"
#include "FormDescriptionOverride.h"
#include "FormResources.h"
#include "backend_fixture.h"

namespace {
constexpr int kTallChart = 150000;

// The main form with its chart kTallChart pixels tall, for as long as the fixture lives.
class TallChartTest : public Win32WindowTest {
protected:
    void SetUp() override {
        description_.emplace(FindFormResource("TForm1"));
        UseChartHeight(kTallChart);
        Win32WindowTest::SetUp();
    }
    void TearDown() override {
        Win32WindowTest::TearDown();
        description_.reset();
    }

private:
    std::optional<FormDescriptionOverride> description_;  // puts the real description back
};

void Mouse(DWORD flags, POINT at) {
    SetCursorPos(at.x, at.y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
}
}  // namespace

TEST_F(TallChartTest, ThumbDraggedPast16BitsScrollsToTheWholePosition) {
    HWND box = Window(Form1->ScrollBox1);
    ASSERT_EQ(Form1->ScrollBox1->VertRange(), kTallChart);
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof(bar);
    ASSERT_TRUE(GetScrollBarInfo(box, OBJID_VSCROLL, &bar));
    const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
    const POINT thumb{x, bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2};
    // Three quarters of the way down the track: well beyond 65 535 of 150 000.
    const POINT target{x, bar.rcScrollBar.top + bar.dxyLineButton +
                              (bar.rcScrollBar.bottom - bar.rcScrollBar.top - 2 * bar.dxyLineButton) * 3 / 4};

    // The system tracks the thumb in a loop of its own from the button press on: the move and the
    // release come from another thread while this one is inside it.
    std::thread hand([&] {
        Sleep(300);
        for (int step = 1; step <= 4; ++step) {
            Mouse(MOUSEEVENTF_MOVE, {x, thumb.y + (target.y - thumb.y) * step / 4});
            Sleep(50);
        }
        Mouse(MOUSEEVENTF_LEFTUP, target);
    });
    Mouse(MOUSEEVENTF_LEFTDOWN, thumb);
    for (int i = 0; i < 100 && Form1->ScrollBox1->VertPosition() == 0; ++i) {
        Pump();
        Sleep(20);
    }
    hand.join();
    Pump();

    const int position = Form1->ScrollBox1->VertPosition();
    EXPECT_GT(position, 0xFFFF);
    EXPECT_LE(position, Form1->ScrollBox1->VertMaxPosition());
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    GetScrollInfo(box, SB_VERT, &info);
    EXPECT_EQ(info.nPos, position);
    EXPECT_EQ(FirstDifference(ChartOnScreen(), ExpectedChart(), 831), "");
}
