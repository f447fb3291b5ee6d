// Wheel events reach the form's handler through the one entry point, whatever widget is under the
// pointer, and no Qt widget scrolls by itself.

#include <QApplication>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <string>
#include <vector>

#include "QtControlWidget.h"
#include "QtFormWindow.h"
#include "main_window_fixture.h"

namespace {
// Counts the wheel events that reach any widget of a window itself, past the application's filters.
class WheelSpy : public QObject {
public:
    explicit WheelSpy(QWidget* window) {
        window->installEventFilter(this);
        for (QWidget* widget : window->findChildren<QWidget*>())
            widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

std::string Describe(QPoint delta, Qt::ScrollPhase phase) {
    return "angleDelta (" + std::to_string(delta.x()) + "," + std::to_string(delta.y()) + ") phase " +
           std::to_string(static_cast<int>(phase));
}
}  // namespace

TEST_F(MainWindowTest, EachWholeNotchScrollsTheChartOneLineUnlessTheGridHasTheFocus) {
    const struct {
        const char* name;
        QWidget* widget;
    } targets[] = {
        {"chart viewport", ChartViewport()},
        {"grid table viewport", GridTable()->viewport()},
        {"tab bar", Tabs()},
        {"chart scroll bar", ChartBar()},
    };
    const struct {
        const char* name;
        TWinControl* control;
    } focuses[] = {
        {"page control", Form1->PageControl1}, {"chart", Form1->ScrollBox1}, {"grid", Form1->DBGrid1}};
    // The move unless the grid has the focus: a focused grid takes every wheel event itself, the chart's
    // scroll box none. Each turn starts afresh; a part-notch alone makes no event.
    const struct {
        QPoint angleDelta;
        Qt::ScrollPhase phase;
        int move;
    } turns[] = {
        {{0, -120}, Qt::NoScrollPhase, +8}, {{0, 120}, Qt::NoScrollPhase, -8},
        {{0, -360}, Qt::NoScrollPhase, +8}, {{0, 360}, Qt::NoScrollPhase, -8},
        {{0, -1}, Qt::NoScrollPhase, 0},    {{0, 1}, Qt::NoScrollPhase, 0},
        {{120, 0}, Qt::NoScrollPhase, 0},   {{-120, 0}, Qt::NoScrollPhase, 0},
        {{0, 0}, Qt::ScrollBegin, 0},       {{0, 0}, Qt::ScrollEnd, 0},
    };
    for (const auto& focus : focuses) {
        focus.control->SetFocus();
        ASSERT_EQ(Form1->ActiveControl(), focus.control);
        for (const auto& target : targets)
            for (const auto& turn : turns) {
                SCOPED_TRACE(std::string("focus on ") + focus.name + ", pointer over " + target.name + ", " +
                             Describe(turn.angleDelta, turn.phase));
                ScrollChartTo(800);
                ASSERT_EQ(Form1->ScrollBox1->VertPosition(), 800);
                WheelSpy spy(Window());
                WheelPause();
                Wheel(target.widget, turn.angleDelta, turn.phase);
                const int expected = 800 + (focus.control == Form1->DBGrid1 ? 0 : turn.move);
                EXPECT_EQ(Form1->ScrollBox1->VertPosition(), expected);
                EXPECT_EQ(ChartBar()->value(), expected);
                EXPECT_EQ(spy.count, 0) << "a widget saw the wheel event itself";
                EXPECT_EQ(Form1->ActiveControl(), focus.control);
            }
    }
}

TEST_F(MainWindowTest, WheelStopsAtEitherEndOfTheChart) {
    const int max = Form1->ScrollBox1->VertMaxPosition();
    const struct {
        int from;
        int angleDeltaY;
        int to;
    } cases[] = {
        {0, 120, 0},          {4, 120, 0},          {8, 120, 0},         {max, -120, max},
        {max - 4, -120, max}, {max - 8, -120, max}, {max, 120, max - 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + ", angleDelta y " + std::to_string(c.angleDeltaY));
        ScrollChartTo(c.from);
        ASSERT_EQ(Form1->ScrollBox1->VertPosition(), c.from);
        Wheel(ChartViewport(), {0, c.angleDeltaY});
        EXPECT_EQ(Form1->ScrollBox1->VertPosition(), c.to);
        EXPECT_EQ(ChartBar()->value(), c.to);
    }
}

// What Qt reports of a touchpad or a high-resolution wheel reaches the form with its time stamps and
// gesture phases: the slices of a notch add up to one line, and a gesture's end or a pause drops a
// part-notch.
TEST_F(MainWindowTest, SlicedNotchesScrollOneLinePerWholeNotch) {
    struct Report {
        int angleDeltaY;
        Qt::ScrollPhase phase = Qt::NoScrollPhase;
        int gapMs = 10;
    };
    const auto repeat = [](int count, Report report) { return std::vector<Report>(count, report); };
    std::vector<Report> touchpad = {{0, Qt::ScrollBegin}};
    for (const Report& r : repeat(8, {-15, Qt::ScrollUpdate}))
        touchpad.push_back(r);
    touchpad.push_back({0, Qt::ScrollEnd});
    const int pause = static_cast<int>(TWheelNotches::PauseMs) + 1;
    const struct {
        const char* name;
        std::vector<Report> reports;
        int move;
    } cases[] = {
        {"a touchpad's gesture of 8 x -15", touchpad, +8},
        {"a high-resolution wheel's notch of 4 x -30", repeat(4, {-30}), +8},
        {"4 x +30", repeat(4, {30}), -8},
        {"-100, gesture end, -20",
         {{-100, Qt::ScrollUpdate}, {0, Qt::ScrollEnd}, {-20, Qt::ScrollUpdate}},
         0},
        {"-90, pause, -90", {{-90}, {-90, Qt::NoScrollPhase, pause}}, 0},
        {"-90, -90", {{-90}, {-90}}, +8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollChartTo(800);
        WheelPause();
        for (const Report& r : c.reports)
            Wheel(ChartViewport(), {0, r.angleDeltaY}, r.phase, r.gapMs);
        EXPECT_EQ(Form1->ScrollBox1->VertPosition(), 800 + c.move);
        EXPECT_EQ(ChartBar()->value(), 800 + c.move);
    }
}
