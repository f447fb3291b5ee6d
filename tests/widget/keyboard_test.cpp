// The chart from the keyboard: the keys Qt delivers to the focused scroll box move it, and nothing else
// does.

#include <QApplication>
#include <QScrollBar>
#include <QtTest/QTest>
#include <string>

#include "QtControlWidget.h"
#include "main_window_fixture.h"

TEST_F(MainWindowTest, KeysScrollTheChartWhileItHasTheFocus) {
    const int max = Form1->ScrollBox1->VertMaxPosition();
    const int page = Form1->ScrollBox1->ClientRect().Height();
    // The page cases are worked out from this height: from 800, Page Down goes to 1276 and Page Up
    // to 324.
    ASSERT_EQ(page, 476);
    // Where `from` equals `to`, the key must not move the chart. The two cases near an end check
    // the clamping: Up from 4 would reach -4 and stops at 0, and Page Down from max - 100 stops at
    // max.
    const struct {
        const char* name;
        Qt::Key key;
        TWinControl* focused;
        int from;
        int to;
    } cases[] = {
        {"Down", Qt::Key_Down, Form1->ScrollBox1, 800, 808},
        {"Up", Qt::Key_Up, Form1->ScrollBox1, 800, 792},
        {"Page Down", Qt::Key_PageDown, Form1->ScrollBox1, 800, 800 + page},
        {"Page Up", Qt::Key_PageUp, Form1->ScrollBox1, 800, 800 - page},
        {"Home", Qt::Key_Home, Form1->ScrollBox1, 800, 0},
        {"End", Qt::Key_End, Form1->ScrollBox1, 800, max},
        {"Up near the top", Qt::Key_Up, Form1->ScrollBox1, 4, 0},
        {"Page Down near the bottom", Qt::Key_PageDown, Form1->ScrollBox1, max - 100, max},
        {"Left", Qt::Key_Left, Form1->ScrollBox1, 800, 800},
        {"Page Down with the grid focused", Qt::Key_PageDown, Form1->DBGrid1, 800, 800},
        {"End with the page control focused", Qt::Key_End, Form1->PageControl1, 800, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.from));
        c.focused->SetFocus();
        ScrollChartTo(c.from);
        ASSERT_EQ(Form1->ScrollBox1->VertPosition(), c.from);
        // The key goes to the widget that has Qt's focus, which need not be the control's own: for
        // the grid it is the table inside it.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, c.key);
        EXPECT_EQ(Form1->ScrollBox1->VertPosition(), c.to);
        // The scroll box and the Qt bar each report a position, and the two must agree after the
        // key.
        EXPECT_EQ(ChartBar()->value(), c.to);
        EXPECT_EQ(Form1->ActiveControl(), c.focused);
    }
}

// The scroll box takes the focus from a click but leaves the wheel to the form: the chart still moves
// one line a notch.
TEST_F(MainWindowTest, WheelAfterAClickOnTheChartScrollsTheChart) {
    ScrollChartTo(800);
    QTest::mouseClick(ChartViewport(), Qt::LeftButton, Qt::NoModifier, ChartViewport()->rect().center());
    ASSERT_EQ(Form1->ActiveControl(), Form1->ScrollBox1);
    Wheel(ChartViewport(), {0, -120});
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), 808);
    // Two notches up from 808 take off 16, which ends above the starting point of 800 and so shows
    // that both directions work.
    Wheel(ChartViewport(), {0, 120});
    Wheel(ChartViewport(), {0, 120});
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), 792);
}
