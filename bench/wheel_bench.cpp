// Scrolling latency in the offscreen platform, each beside a floor: a plain Qt scroll area over a
// prepared image, moved the same way and repainted. Prints one line of "name value" pairs, in
// microseconds:
//
//   wheel-median-us, floor-median-us
//       a wheel event entering the layer (delivered as real input is) to the repainted frame, median of
//       1000, turning back and forth over rows already shown;
//   wheel-fresh-median-us, floor-fresh-median-us
//       the same, 1000 notches down from the top: every frame shows rows never shown before;
//   jump-us, jump-tall-us, floor-jump-us
//       the scroll bar moved from the top to the bottom to the repainted frame, median over freshly
//       shown windows whose bottom rows have never been shown, at the design size and with a chart ten
//       times taller (a benchmark-only form).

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
#include <memory>
#include <string>
#include <vector>

#include "ChartForm.h"
#include "FormResources.h"
#include "Main.h"
#include "QtBackend.h"
#include "QtScrollBoxWidget.h"

namespace {
constexpr int kEvents = 1000;
constexpr int kJumps = 9;
constexpr int kDesignHeight = 15000;

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The time of `step` and of the repaint it asks for, in microseconds.
template <class Step>
double Micros(Step&& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    QCoreApplication::processEvents();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

template <class Step>
double MedianOfEvents(Step&& step) {
    std::vector<double> samples;
    samples.reserve(kEvents);
    for (int i = 0; i < kEvents; ++i)
        samples.push_back(Micros([&] { step(i); }));
    return Median(std::move(samples));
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

struct FloorFigures {
    double wheel = 0, fresh = 0, jump = 0;
};

FloorFigures Floor() {
    QImage image(831, kDesignHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QScrollArea area;
    area.resize(852, 480);
    area.setWidget(new Picture(image));
    area.show();
    WaitExposed(area);
    QScrollBar* bar = area.verticalScrollBar();
    FloorFigures figures;
    bar->setValue(0);
    QCoreApplication::processEvents();
    figures.fresh = MedianOfEvents([&](int) { bar->setValue(bar->value() + 8); });
    bar->setValue(5000);
    QCoreApplication::processEvents();
    figures.wheel = MedianOfEvents([&](int i) { bar->setValue(bar->value() + (i % 2 == 0 ? 8 : -8)); });
    std::vector<double> jumps;
    for (int i = 0; i < kJumps; ++i) {
        bar->setValue(0);
        QCoreApplication::processEvents();
        jumps.push_back(Micros([&] { bar->setValue(bar->maximum()); }));
    }
    figures.jump = Median(std::move(jumps));
    return figures;
}

// The program's main window, shown with a chart of the given height, on the Qt back end.
class ShownForm {
public:
    explicit ShownForm(int chartHeight) : shipped_(FindFormResource("TForm1")) {
        SetBackend(&backend_);
        if (chartHeight != kDesignHeight)
            UseChartHeight(chartHeight);
        Application = new TApplication(nullptr);
        Application->CreateForm(Form1);
        RegisterFormResource("TForm1", shipped_);
        Form1->Show();
        box_ = backend_.WidgetOf(*Form1->ScrollBox1);
        WaitExposed(*box_->window());
    }
    ~ShownForm() {
        delete Application;
        Application = nullptr;
        SetBackend(nullptr);
    }
    ShownForm(const ShownForm&) = delete;
    ShownForm& operator=(const ShownForm&) = delete;

    QWidget* Viewport() const { return box_->ClientWidget(); }
    QScrollBar* ScrollBar() const { return static_cast<QtScrollBoxWidget*>(box_)->ScrollBar(); }

    void Wheel(int delta) const {
        QWidget* viewport = Viewport();
        const QPointF inside(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent wheel(inside, viewport->mapToGlobal(inside), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::instance()->notify(viewport, &wheel);
    }

private:
    std::string shipped_;
    QtBackend backend_;
    QtControlWidget* box_ = nullptr;
};

// Events that did not move the chart exactly one line; a wheel that does nothing is no figure.
int unmovedEvents = 0;

// Sends one notch and checks that the chart moved one line in its direction (or stayed at an end).
void WheelChecked(const ShownForm& form, int delta) {
    const int before = Form1->ScrollBox1->VertPosition();
    form.Wheel(delta);
    const int expected = std::clamp(before + (delta < 0 ? 1 : -1) * TScrollBox::LineIncrement, 0,
                                    Form1->ScrollBox1->VertMaxPosition());
    if (Form1->ScrollBox1->VertPosition() != expected)
        ++unmovedEvents;
}

double WheelMedian() {
    const ShownForm form(kDesignHeight);
    SendMessage(Form1->ScrollBox1->Handle(), WM_VSCROLL, MakeScrollWParam(SB_THUMBPOSITION, 5000), 0);
    QCoreApplication::processEvents();
    return MedianOfEvents([&](int i) { WheelChecked(form, i % 2 == 0 ? -120 : 120); });
}

double FreshWheelMedian() {
    const ShownForm form(kDesignHeight);
    return MedianOfEvents([&](int) { WheelChecked(form, -120); });
}

double JumpMedian(int chartHeight) {
    std::vector<double> jumps;
    for (int i = 0; i < kJumps; ++i) {
        const ShownForm form(chartHeight);
        // One notch down and back first, so that the jump does not also pay for the first repaint of a
        // freshly shown window; the rows at the bottom have still never been read.
        form.Wheel(-120);
        QCoreApplication::processEvents();
        form.Wheel(120);
        QCoreApplication::processEvents();
        QScrollBar* bar = form.ScrollBar();
        jumps.push_back(Micros([&] { bar->setValue(bar->maximum()); }));
        if (Form1->ScrollBox1->VertPosition() != Form1->ScrollBox1->VertMaxPosition())
            std::fprintf(stderr, "the jump did not reach the bottom\n");
    }
    return Median(std::move(jumps));
}
}  // namespace

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    (void)argc;
    const FloorFigures floor = Floor();
    const double wheel = WheelMedian();
    const double fresh = FreshWheelMedian();
    const double jump = JumpMedian(kDesignHeight);
    const double jumpTall = JumpMedian(10 * kDesignHeight);
    std::printf(
        "wheel-median-us %.1f floor-median-us %.1f wheel-fresh-median-us %.1f floor-fresh-median-us %.1f "
        "jump-us %.1f jump-tall-us %.1f floor-jump-us %.1f\n",
        wheel, floor.wheel, fresh, floor.fresh, jump, jumpTall, floor.jump);
    if (unmovedEvents > 0) {
        std::fprintf(stderr, "%d of %d wheel events did not move the chart one line\n", unmovedEvents,
                     2 * kEvents);
        return 1;
    }
    return 0;
}
