#pragma once

// The program's main window, created and shown the way WinMain does it, on the Qt back end.

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Main.h"

class QScrollBar;
class QTabBar;
class QTableWidget;
class QWidget;
class QtBackend;
class QtControlWidget;
class QtFormWindow;

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest();
    ~MainWindowTest() override;

    void SetUp() override;
    void TearDown() override;
    // Shows the built form, as Run does; a test may show it under other conditions.
    virtual void ShowForm();

    struct ErrorBox {
        String title;
        String message;
        friend bool operator==(const ErrorBox&, const ErrorBox&) = default;
        friend void PrintTo(const ErrorBox& box, std::ostream* os) {
            *os << "(\"" << box.title << "\", \"" << box.message << "\")";
        }
    };

    QtControlWidget* WidgetOf(TWinControl* control) const;
    QtFormWindow* Window() const;
    QWidget* ChartViewport() const;
    QScrollBar* ChartBar() const;
    QTableWidget* GridTable() const;
    QTabBar* Tabs() const;

    // Moves the chart as a thumb drag to `position` would.
    static void ScrollChartTo(int position);
    static void ScrollChart(int code);

    // Delivers a wheel event to `target`, under the pointer at its centre, the way Qt delivers input
    // from the window system. Its time stamp is `gapMs` after the previous wheel event's.
    static void Wheel(QWidget* target, QPoint angleDelta, Qt::ScrollPhase phase = Qt::NoScrollPhase,
                      int gapMs = 10);
    // Lets the wheel rest long enough that the next wheel event starts afresh, without a part-notch.
    static void WheelPause();

    // What the chart's bitmap holds for the viewport at the current scroll position, as RGB.
    static QImage ExpectedChart();
    // The viewport as its paint code renders it.
    QImage GrabChart() const;
    // The viewport as the window's backing store holds it, once pending repaints have been painted.
    QImage ChartOnScreen() const;

    std::vector<ErrorBox> errorBoxes_;

private:
    std::unique_ptr<QtBackend> backend_;
};

// "" when the images are equal, else where they first differ.
std::string FirstDifference(const QImage& actual, const QImage& expected);
