// The real widgets are placed and set up as the form description designs them.

#include <QScrollBar>
#include <QTabBar>

#include "DesignBounds.h"
#include "QtControlWidget.h"
#include "QtFormWindow.h"
#include "main_window_fixture.h"

namespace {
// Passes width and height rather than the corners, since a QRect's right() is left + width - 1.
QRect ToQRect(const TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}
}  // namespace

TEST_F(MainWindowTest, EveryWindowHasItsControlsDesignBounds) {
    EXPECT_EQ(Form1->BoundsRect(), Bounds(306, 170, 870, 640));
    EXPECT_EQ(Window()->frameGeometry().topLeft(), QPoint(306, 170));
    // QWidget::size() leaves the window frame out, while the form's bounds of 870 by 640 are 8
    // wider and 34 higher than this.
    EXPECT_EQ(Window()->size(), QSize(862, 606));

    for (const DesignBounds& c : MainFormDesignBounds(*Form1)) {
        SCOPED_TRACE(c.control->Name());
        EXPECT_EQ(c.control->BoundsRect(), c.bounds);
        QtControlWidget* widget = WidgetOf(c.control);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), ToQRect(c.bounds));
        EXPECT_TRUE(widget->isVisible());
        // A widget's geometry counts from its parent, so the bounds above mean the right place
        // only if the parent is the client widget of the parent control.
        EXPECT_EQ(widget->parentWidget(), WidgetOf(c.control->Parent())->ClientWidget());
    }
}

TEST_F(MainWindowTest, ChartBoxHasAViewportAndAVerticalBarOverTheWholeChart) {
    EXPECT_EQ(ChartViewport()->geometry(), QRect(2, 2, 831, 476));
    QScrollBar* bar = ChartBar();
    EXPECT_TRUE(bar->isVisible());
    // The bar starts where the viewport ends, at x = 833, and has the same top and height.
    EXPECT_EQ(bar->geometry(), QRect(2 + 831, 2, 17, 476));
    EXPECT_EQ(bar->minimum(), 0);
    // The largest position is the one that puts the chart's last row at the viewport's bottom:
    // 15000 - 476 = 14524.
    EXPECT_EQ(bar->maximum(), 15000 - 476);
    EXPECT_EQ(Form1->ScrollBox1->VertMaxPosition(), 15000 - 476);
    EXPECT_EQ(bar->singleStep(), 8);
    EXPECT_EQ(bar->pageStep(), 476);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(MainWindowTest, WindowTitleAndTheOneTab) {
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("Form1"));
    QTabBar* tabs = Tabs();
    EXPECT_TRUE(tabs->isVisible());
    ASSERT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("TabSheet2"));
    EXPECT_EQ(tabs->currentIndex(), 0);
}
