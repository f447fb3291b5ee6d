#pragma once

#include <QObject>
#include <functional>

// Watches for the first paint of a chosen widget and, once that frame is out, reports the moment and
// the peak memory on standard output ("first-frame-ns N vmhwm-kib M") and runs `done`.
class FirstFrame : public QObject {
public:
    FirstFrame(std::function<bool(QObject*)> isTarget, std::function<void()> done);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(QObject*)> isTarget_;
    std::function<void()> done_;
    bool seen_ = false;
};

// Peak resident set size of this process in KiB (VmHWM).
long PeakRssKib();
