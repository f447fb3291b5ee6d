// Where the keyboard focus is, in the class library and in Qt, and how clicks move it.

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QTabBar>
#include <QTableWidget>
#include <QtTest/QTest>
#include <functional>

#include "QtControlWidget.h"
#include "QtFormWindow.h"
#include "main_window_fixture.h"

namespace {
// Whether the window system's input method is on: Qt switches it on exactly while the object with the
// focus answers that it takes input method text.
bool InputMethodOn() {
    QObject* focus = QGuiApplication::focusObject();
    if (focus == nullptr)
        return false;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}

// The widgets of the window that answer that they take input method text.
QList<QWidget*> TakingInputMethodText(QWidget* window) {
    QList<QWidget*> found;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QCoreApplication::sendEvent(widget, &query);
        if (query.value(Qt::ImEnabled).toBool())
            found.append(widget);
    }
    return found;
}
}  // namespace

TEST_F(MainWindowTest, PageControlHasTheFocusOnceTheWindowIsActive) {
    EXPECT_EQ(Form1->ActiveControl(), Form1->PageControl1);
    EXPECT_TRUE(WidgetOf(Form1->PageControl1)->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(Form1->PageControl1));
    EXPECT_FALSE(InputMethodOn());
    EXPECT_EQ(TakingInputMethodText(Window()), QList<QWidget*>{});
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
        // The input method is on exactly while the grid has the focus, and no other widget takes text.
        const bool grid = step.focused == Form1->DBGrid1;
        EXPECT_EQ(InputMethodOn(), grid);
        EXPECT_EQ(TakingInputMethodText(Window()), grid ? QList<QWidget*>{GridTable()} : QList<QWidget*>{});
    }
}
