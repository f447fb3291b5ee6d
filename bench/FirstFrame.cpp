/*
 * Takes the benchmarks' measurements and pages their scroll bars. An event filter waits for one
 * matching paint, then a zero timer prints the time and peak memory and runs the callback, which
 * may page the chart and read the memory again. The memory figures come from the kernel's status
 * text for the process, with -1 for a field that is not found.
 */
#include "FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace {
long StatusKib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return std::stol(line.substr(length));
    return -1;
}
}  // namespace

long PeakRssKib() {
    return StatusKib("VmHWM:");
}

long ResidentKib() {
    return StatusKib("VmRSS:");
}

void ScrollThrough(QScrollBar& bar) {
    bar.setValue(bar.minimum());
    QCoreApplication::processEvents();
    for (const auto action : {QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderPageStepSub}) {
        const int end = action == QAbstractSlider::SliderPageStepAdd ? bar.maximum() : bar.minimum();
        // A page step is clamped to the range, so the last one lands exactly on the end and stops
        // the loop.
        while (bar.value() != end) {
            bar.triggerAction(action);
            QCoreApplication::processEvents();
        }
    }
}

FirstFrame::FirstFrame(std::function<bool(QObject*)> isTarget, std::function<void()> done)
    : isTarget_(std::move(isTarget)), done_(std::move(done)) {}

bool FirstFrame::eventFilter(QObject* watched, QEvent* event) {
    // Testing seen_ first keeps isTarget_ from being called after its match, so a predicate that
    // stores what it found keeps it.
    if (!seen_ && event->type() == QEvent::Paint && isTarget_(watched)) {
        seen_ = true;
        // The frame is flushed to the window system right after this paint; report after that.
        QTimer::singleShot(0, [this] {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first-frame-ns %lld vmhwm-kib %ld\n",
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, PeakRssKib());
            std::fflush(stdout);
            done_();
        });
    }
    return QObject::eventFilter(watched, event);
}

int TakeHeightOption(int& argc, char* argv[]) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--height") != 0)
            continue;
        const int height = std::atoi(argv[i + 1]);
        // Moves the closing null pointer too: with argc 4 and i 1, argv[3] and argv[4] go to
        // argv[1] and argv[2].
        for (int k = i; k + 2 <= argc; ++k)
            argv[k] = argv[k + 2];
        argc -= 2;
        return height;
    }
    return 0;
}
