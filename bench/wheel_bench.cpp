// Wheel latency in the offscreen platform: from a wheel event entering the layer (delivered as real
// input is) to the repainted frame, median over 1000 events; beside the floor of a plain Qt scroll area
// over a prepared image scrolled by the same 8 pixels and repainted. The events alternate down and up,
// and the chart's position is checked after each one: a wheel that did nothing is no figure.

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Main.h"
#include "QtBackend.h"
#include "QtScrollBoxWidget.h"

namespace {
constexpr int kEvents = 1000;

double MedianMicros(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

template <class Step>
std::vector<double> Time(Step&& step) {
    std::vector<double> samples;
    samples.reserve(kEvents);
    for (int i = 0; i < kEvents; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step(i);
        QCoreApplication::processEvents();  // the repaint the step asked for
        samples.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    return samples;
}

void WaitExposed(QWidget& window) {
    for (int i = 0; i < 200 && !window.isVisible(); ++i)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A picture widget that paints only what is exposed, from a prepared image.
class Picture : public QWidget {
public:
    explicit Picture(QImage image) : image_(std::move(image)) { resize(image_.size()); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.drawImage(event->rect().topLeft(), image_, event->rect());
    }

private:
    QImage image_;
};

double FloorMedian() {
    QImage image(831, 15000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QScrollArea area;
    area.resize(852, 480);
    area.setWidget(new Picture(image));
    area.show();
    WaitExposed(area);
    QScrollBar* bar = area.verticalScrollBar();
    bar->setValue(5000);
    return MedianMicros(Time([&](int i) { bar->setValue(bar->value() + (i % 2 == 0 ? 8 : -8)); }));
}

// The median, or a negative number when an event did not move the chart one line.
double ProgramMedian() {
    QtBackend backend;
    SetBackend(&backend);
    Application = new TApplication(nullptr);
    Application->CreateForm(Form1);
    Form1->Show();
    auto* box = backend.WidgetOf(*Form1->ScrollBox1);
    WaitExposed(*box->window());
    SendMessage(Form1->ScrollBox1->Handle(), WM_VSCROLL, MakeScrollWParam(SB_THUMBPOSITION, 5000), 0);
    QCoreApplication::processEvents();
    QWidget* viewport = box->ClientWidget();
    const QPointF inside(viewport->width() / 2.0, viewport->height() / 2.0);
    const int startPosition = Form1->ScrollBox1->VertPosition();
    int unmoved = 0;
    const double median = MedianMicros(Time([&](int i) {
        const bool down = i % 2 == 0;
        QWheelEvent wheel(inside, viewport->mapToGlobal(inside), QPoint(), QPoint(0, down ? -120 : 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::instance()->notify(viewport, &wheel);
        if (Form1->ScrollBox1->VertPosition() != startPosition + (down ? 8 : 0))
            ++unmoved;
    }));
    delete Application;
    Application = nullptr;
    SetBackend(nullptr);
    if (unmoved > 0) {
        std::fprintf(stderr, "%d of %d wheel events did not move the chart one line\n", unmoved, kEvents);
        return -1;
    }
    return median;
}
}  // namespace

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    (void)argc;
    const double floor = FloorMedian();
    const double program = ProgramMedian();
    if (program < 0)
        return 1;
    std::printf("wheel-median-us %.1f floor-median-us %.1f\n", program, floor);
    return 0;
}
