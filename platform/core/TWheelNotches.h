#pragma once

#include <cstdint>

// Where a wheel event stands in a gesture, for devices that say so (touchpads on Qt's xcb and wayland
// platforms). A classic wheel, and Win32's WM_MOUSEWHEEL, report no gestures: they pass None.
enum class TWheelPhase { None, Begin, End };

// Turns the vertical wheel movement a window system reports into the wheel events a classic wheel
// produces: one event per whole notch reached, so that the chart's speed follows the distance turned or
// swiped, not how finely the device slices it.
//
// The deltas are added up; each time the sum reaches a whole notch (120) the whole notches go out as one
// event (a multiple of 120) and the rest is kept for the next event. The rest is dropped when the
// direction changes, when a gesture begins or ends, and after a pause in the input, so a part-notch
// left from one gesture never hurries the next.
class TWheelNotches {
public:
    static constexpr int NotchDelta = 120;
    // The pause that separates two gestures. Within one movement the reports follow each other at the
    // device's report rate, milliseconds to tens of milliseconds apart, and even a wheel turned slowly
    // steps several times a second; a new gesture (fingers lifted and put down again, the wheel let go
    // and taken again) takes longer. 400 ms keeps a slow turn together yet forgets a part-notch before
    // the next gesture; it is also about the interval desktops allow between the two clicks of a
    // double-click, their usual measure of two inputs belonging together.
    static constexpr std::uint32_t PauseMs = 400;

    // Adds one reported event: `delta` is its vertical movement in 1/120 notch, positive away from the
    // user; `timeMs` the event's time stamp in milliseconds from any fixed origin (only differences
    // count, and they may wrap around). Returns the delta of the wheel event to deliver, a multiple of
    // NotchDelta, or 0 when no event is due.
    int Add(int delta, std::uint32_t timeMs, TWheelPhase phase = TWheelPhase::None);

private:
    void Reset() { rest_ = 0; }

    int rest_ = 0;  // always strictly between -NotchDelta and NotchDelta
    std::uint32_t lastTimeMs_ = 0;
    bool seenEvent_ = false;
};
