#include "FirstFrame.h"

#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

long PeakRssKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

FirstFrame::FirstFrame(std::function<bool(QObject*)> isTarget, std::function<void()> done)
    : isTarget_(std::move(isTarget)), done_(std::move(done)) {}

bool FirstFrame::eventFilter(QObject* watched, QEvent* event) {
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
