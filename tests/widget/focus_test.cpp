// Where the keyboard focus is, in the class library and in Qt, and how clicks move it.

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <string>

#include "QtControlWidget.h"
#include "main_window_fixture.h"

TEST_F(MainWindowTest, PageControlHasTheFocusOnceTheWindowIsActive) {
    EXPECT_EQ(Form1->ActiveControl(), Form1->PageControl1);
    EXPECT_TRUE(WidgetOf(Form1->PageControl1)->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(Form1->PageControl1));
}

TEST_F(MainWindowTest, ClicksMoveTheFocusBetweenGridChartAndPageControl) {
    const auto clickGrid = [this] {
        QWidget* viewport = GridTable()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, viewport->rect().center());
    };
    const auto clickChart = [this] {
        QTest::mouseClick(ChartViewport(), Qt::LeftButton, Qt::NoModifier, ChartViewport()->rect().center());
    };
    const auto clickTab = [this] {
        QTest::mouseClick(Tabs(), Qt::LeftButton, Qt::NoModifier, Tabs()->tabRect(0).center());
    };
    const struct {
        const char* click;
        std::function<void()> perform;
        TWinControl* focused;
        QWidget* qtFocus;
    } steps[] = {
        {"grid", clickGrid, Form1->DBGrid1, GridTable()},
        {"tab", clickTab, Form1->PageControl1, WidgetOf(Form1->PageControl1)},
        {"chart", clickChart, Form1->ScrollBox1, WidgetOf(Form1->ScrollBox1)},
        {"grid again", clickGrid, Form1->DBGrid1, GridTable()},
        {"chart again", clickChart, Form1->ScrollBox1, WidgetOf(Form1->ScrollBox1)},
        {"tab again", clickTab, Form1->PageControl1, WidgetOf(Form1->PageControl1)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.click);
        step.perform();
        EXPECT_EQ(Form1->ActiveControl(), step.focused);
        EXPECT_EQ(QApplication::focusWidget(), step.qtFocus);
        EXPECT_EQ(Form1->DBGrid1->InputMethodActive(), step.focused == Form1->DBGrid1);
    }
}

// Tab and Shift+Tab, pressed in whatever widget has Qt's focus, follow the form's tab order: page
// control, grid, chart, and around.
TEST_F(MainWindowTest, TabMovesThroughPageControlGridAndChart) {
    const struct {
        Qt::Key key;
        TWinControl* focused;
        QWidget* qtFocus;
    } steps[] = {
        {Qt::Key_Tab, Form1->DBGrid1, GridTable()},
        {Qt::Key_Tab, Form1->ScrollBox1, WidgetOf(Form1->ScrollBox1)},
        {Qt::Key_Tab, Form1->PageControl1, WidgetOf(Form1->PageControl1)},
        {Qt::Key_Backtab, Form1->ScrollBox1, WidgetOf(Form1->ScrollBox1)},
        {Qt::Key_Backtab, Form1->DBGrid1, GridTable()},
        {Qt::Key_Backtab, Form1->PageControl1, WidgetOf(Form1->PageControl1)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.key == Qt::Key_Tab ? "Tab" : "Shift+Tab") + " to " +
                     step.focused->Name());
        QWidget* from = QApplication::focusWidget();
        ASSERT_NE(from, nullptr);
        QTest::keyClick(from, step.key, step.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(Form1->ActiveControl(), step.focused);
        EXPECT_EQ(QApplication::focusWidget(), step.qtFocus);
    }
}

namespace {
// Pixels of `image` in `rect` that are black.
int BlackPixels(const QImage& image, const QRect& rect) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += image.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
    return count;
}
}  // namespace

// The control with the focus shows it: the chart's scroll box with a dotted frame in its border's
// inner edge (every other pixel black all round), the grid with the current row's arrow in its
// indicator column. Without the focus the inner edge is black only at the top and left, as the
// sunken border has it, and the indicator column holds no black.
TEST_F(MainWindowTest, TheChartAndTheGridShowWhenTheyHaveTheFocus) {
    QWidget* box = WidgetOf(Form1->ScrollBox1);
    QWidget* indicator = GridTable()->verticalHeader()->viewport();
    const int r = box->width() - 2;
    const int b = box->height() - 2;
    const struct {
        const char* name;
        QRect edge;
        int unfocused;
    } edges[] = {
        {"top", QRect(1, 1, r, 1), r},
        {"left", QRect(1, 1, 1, b), b},
        {"bottom", QRect(1, b, r, 1), 1},  // the corner it shares with the left edge
        {"right", QRect(r, 1, 1, b), 1},   // and the one with the top edge
    };
    const struct {
        const char* name;
        TWinControl* focused;
    } focuses[] = {{"page control", Form1->PageControl1},
                   {"chart", Form1->ScrollBox1},
                   {"grid", Form1->DBGrid1},
                   {"page control again", Form1->PageControl1}};
    for (const auto& focus : focuses) {
        SCOPED_TRACE("focus on " + std::string(focus.name));
        focus.focused->SetFocus();
        const QImage frame = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const auto& edge : edges) {
            SCOPED_TRACE(std::string(edge.name) + " inner edge");
            const int length = std::max(edge.edge.width(), edge.edge.height());
            const int black = BlackPixels(frame, edge.edge);
            if (focus.focused == Form1->ScrollBox1) {
                EXPECT_NEAR(black, length / 2, 1) << "not a dotted frame";
            } else {
                EXPECT_EQ(black, edge.unfocused);
            }
        }
        const QImage column = indicator->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int arrow = BlackPixels(column, column.rect());
        if (focus.focused == Form1->DBGrid1) {
            EXPECT_GT(arrow, 5) << "no arrow in the indicator column";
        } else {
            EXPECT_EQ(arrow, 0);
        }
    }
}
