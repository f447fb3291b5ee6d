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
class TBitmap;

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

    // What the viewport should show at the current scroll position, as RGB: the chart drawn by the
    // program's drawing code into a bitmap of the test's own and read from there, so that the bitmap
    // shown is left as painting leaves it.
    QImage ExpectedChart() const;
    // The viewport as its paint code renders it.
    QImage GrabChart() const;
    // The viewport as the window's backing store holds it, once pending repaints have been painted.
    QImage ChartOnScreen() const;

    std::vector<ErrorBox> errorBoxes_;

private:
    std::unique_ptr<QtBackend> backend_;
    mutable std::unique_ptr<TBitmap> referenceChart_;  // made on the first ExpectedChart()
};

// "" when the images are equal, else where they first differ.
std::string FirstDifference(const QImage& actual, const QImage& expected);
