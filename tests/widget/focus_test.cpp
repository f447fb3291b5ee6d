// Where the keyboard focus is, in the class library and in Qt, and how clicks move it.

#include <QApplication>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest/QTest>
#include <functional>

#include "QtControlWidget.h"
#include "main_window_fixture.h"

TEST_F(MainWindowTest, PageControlHasTheFocusOnceTheWindowIsActive) {
    EXPECT_EQ(Form1->ActiveControl(), Form1->PageControl1);
    EXPECT_TRUE(WidgetOf(Form1->PageControl1)->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(Form1->PageControl1));
}

TEST_F(MainWindowTest, ClicksMoveTheFocusBetweenGridAndPageControl) {
    const auto clickGrid = [this] {
        QWidget* viewport = GridTable()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, viewport->rect().center());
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
        {"grid again", clickGrid, Form1->DBGrid1, GridTable()},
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
