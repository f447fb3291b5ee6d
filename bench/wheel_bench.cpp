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
//
// The program's and the floor's steps alternate event by event, so that both see the same machine.
//
// The chart's bitmap is made and drawn as the program makes it, so that the first visit of rows pays
// what it pays in the program. `wheel_bench --only NAME [HEIGHT]` measures one figure alone, for a profiler:
// NAME is wheel, fresh or jump (HEIGHT defaults to the design size), each with its floor.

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
#include <functional>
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

// The program's steps and the floor's, each out of line, so that a profiler can tell them apart and
// from the set-up around them.
[[gnu::noinline]] double ProgramMicros(const std::function<void()>& step) {
    return Micros(step);
}

[[gnu::noinline]] double FloorMicros(const std::function<void()>& step) {
    return Micros(step);
}

struct Medians {
    double program = 0, floor = 0;
};

// The program's and the floor's steps one after the other, event by event: both see the same machine,
// so a burst of load elsewhere costs both alike instead of tilting the ratio.
Medians PairedMedians(const std::function<void(int)>& programStep,
                      const std::function<void(int)>& floorStep) {
    std::vector<double> program, floor;
    program.reserve(kEvents);
    floor.reserve(kEvents);
    for (int i = 0; i < kEvents; ++i) {
        floor.push_back(FloorMicros([&] { floorStep(i); }));
        program.push_back(ProgramMicros([&] { programStep(i); }));
    }
    return {Median(std::move(program)), Median(std::move(floor))};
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

// The floor: a plain Qt scroll area of the chart box's size over a prepared image of the chart's size,
// all of it drawn before it is shown.
class FloorView {
public:
    FloorView() {
        QImage image(831, kDesignHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        area_.resize(852, 480);
        area_.setWidget(new Picture(image));
        area_.show();
        WaitExposed(area_);
    }
    QScrollBar* Bar() { return area_.verticalScrollBar(); }
    void MoveTo(int position) {
        Bar()->setValue(position);
        QCoreApplication::processEvents();
    }
    void Step(int pixels) { Bar()->setValue(Bar()->value() + pixels); }

private:
    QScrollArea area_;
};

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

Medians WheelMedians() {
    const ShownForm form(kDesignHeight);
    FloorView floor;
    SendMessage(Form1->ScrollBox1->Handle(), WM_VSCROLL, MakeScrollWParam(SB_THUMBPOSITION, 5000), 0);
    floor.MoveTo(5000);
    return PairedMedians([&](int i) { WheelChecked(form, i % 2 == 0 ? -120 : 120); },
                         [&](int i) { floor.Step(i % 2 == 0 ? 8 : -8); });
}

Medians FreshWheelMedians() {
    const ShownForm form(kDesignHeight);
    FloorView floor;
    return PairedMedians([&](int) { WheelChecked(form, -120); }, [&](int) { floor.Step(8); });
}

Medians JumpMedians(int chartHeight) {
    std::vector<double> jumps, floorJumps;
    FloorView floor;
    for (int i = 0; i < kJumps; ++i) {
        const ShownForm form(chartHeight);
        // One notch down and back first, so that the jump does not also pay for the first repaint of a
        // freshly shown window; the rows at the bottom have still never been read.
        form.Wheel(-120);
        QCoreApplication::processEvents();
        form.Wheel(120);
        QCoreApplication::processEvents();
        QScrollBar* bar = form.ScrollBar();
        jumps.push_back(ProgramMicros([&] { bar->setValue(bar->maximum()); }));
        if (Form1->ScrollBox1->VertPosition() != Form1->ScrollBox1->VertMaxPosition())
            std::fprintf(stderr, "the jump did not reach the bottom\n");
        floor.MoveTo(0);
        floorJumps.push_back(FloorMicros([&] { floor.Bar()->setValue(floor.Bar()->maximum()); }));
    }
    return {Median(std::move(jumps)), Median(std::move(floorJumps))};
}

void PrintWheel(const Medians& wheel) {
    std::printf("wheel-median-us %.1f floor-median-us %.1f ", wheel.program, wheel.floor);
}

void PrintFresh(const Medians& fresh) {
    std::printf("wheel-fresh-median-us %.1f floor-fresh-median-us %.1f ", fresh.program, fresh.floor);
}

// One figure alone, with its floor, for a profiler; false when `name` names none.
bool PrintOnly(const std::string& name, int chartHeight) {
    if (name == "wheel") {
        PrintWheel(WheelMedians());
    } else if (name == "fresh") {
        PrintFresh(FreshWheelMedians());
    } else if (name == "jump") {
        const Medians jump = JumpMedians(chartHeight);
        std::printf("jump-us %.1f floor-jump-us %.1f", jump.program, jump.floor);
    } else {
        return false;
    }
    std::printf("\n");
    return true;
}
}  // namespace

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    if (argc >= 3 && std::string(argv[1]) == "--only") {
        if (!PrintOnly(argv[2], argc >= 4 ? std::atoi(argv[3]) : kDesignHeight)) {
            std::fprintf(stderr, "usage: wheel_bench [--only wheel|fresh|jump [HEIGHT]]\n");
            return 2;
        }
    } else {
        PrintWheel(WheelMedians());
        PrintFresh(FreshWheelMedians());
        const Medians jump = JumpMedians(kDesignHeight);
        const Medians jumpTall = JumpMedians(10 * kDesignHeight);
        std::printf("jump-us %.1f jump-tall-us %.1f floor-jump-us %.1f\n", jump.program, jumpTall.program,
                    jump.floor);
    }
    if (unmovedEvents > 0) {
        std::fprintf(stderr, "%d wheel events did not move the chart one line\n", unmovedEvents);
        return 1;
    }
    return 0;
}
