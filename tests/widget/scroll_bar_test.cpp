// Working the chart's scroll bar as a user does moves the chart to exactly the bar's value.

#include <QAbstractSlider>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QtTest/QTest>
#include <functional>

#include "main_window_fixture.h"

// Works one bar through a table of steps in sequence, so each expected position follows from the
// row before it, and moving or dropping a row changes what the later ones must expect. Each row
// carries a closure that acts on the bar alone; the loop then checks the scroll box's position,
// the bar's value and the pixels on screen against that row. A line is 8 and a page 476, and both
// ends clamp: from 3, a line up would be -5 and gives 0.
TEST_F(MainWindowTest, WorkingTheScrollBarMovesTheChartAndRepaintsIt) {
    QScrollBar* bar = ChartBar();
    const int max = Form1->ScrollBox1->VertMaxPosition();
    const auto action = [bar](QAbstractSlider::SliderAction a) {
        return [bar, a] { bar->triggerAction(a); };
    };
    const auto drag = [bar](int value) { return [bar, value] { bar->setValue(value); }; };
    // The option is filled by hand because QScrollBar's own initStyleOption is protected. The
    // style needs the range and position to lay out the bar, and its answer puts the click on the
    // arrow under whichever style is in use.
    const auto clickArrow = [bar](QStyle::SubControl arrow) {
        return [bar, arrow] {
            QStyleOptionSlider option;
            option.initFrom(bar);
            option.orientation = bar->orientation();
            option.minimum = bar->minimum();
            option.maximum = bar->maximum();
            option.sliderPosition = bar->sliderPosition();
            option.sliderValue = bar->value();
            option.singleStep = bar->singleStep();
            option.pageStep = bar->pageStep();
            const QRect rect = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar);
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, rect.center());
        };
    };
    const struct {
        const char* name;
        std::function<void()> perform;
        int position;
    } steps[] = {
        {"a line down", action(QAbstractSlider::SliderSingleStepAdd), 8},
        {"another line down", action(QAbstractSlider::SliderSingleStepAdd), 16},
        {"a page down", action(QAbstractSlider::SliderPageStepAdd), 16 + 476},
        {"dragged to 1234", drag(1234), 1234},
        {"a line up", action(QAbstractSlider::SliderSingleStepSub), 1226},
        {"the down arrow clicked", clickArrow(QStyle::SC_ScrollBarAddLine), 1234},
        {"the up arrow clicked", clickArrow(QStyle::SC_ScrollBarSubLine), 1226},
        {"dragged to 7777", drag(7777), 7777},
        {"to the end", action(QAbstractSlider::SliderToMaximum), max},
        {"a line past the end", action(QAbstractSlider::SliderSingleStepAdd), max},
        {"a page up", action(QAbstractSlider::SliderPageStepSub), max - 476},
        {"dragged to 3", drag(3), 3},
        {"a line up past the start", action(QAbstractSlider::SliderSingleStepSub), 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.perform();
        EXPECT_EQ(Form1->ScrollBox1->VertPosition(), step.position);
        EXPECT_EQ(bar->value(), step.position);
        EXPECT_EQ(FirstDifference(ChartOnScreen(), ExpectedChart()), "");
    }
}
