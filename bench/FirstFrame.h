#pragma once

#include <QObject>
#include <functional>

class QScrollBar;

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

// Resident set size of this process now, in KiB (VmRSS).
long ResidentKib();

// Pages through the whole range of a scroll bar, top to bottom and back, letting every step repaint.
void ScrollThrough(QScrollBar& bar);

// Reads "--height N" from the arguments, removing it; returns 0 when it is not there.
int TakeHeightOption(int& argc, char* argv[]);
