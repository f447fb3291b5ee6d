#include "TWheelNotches.h"

#include <limits>

int TWheelNotches::Add(int delta, std::uint32_t timeMs, TWheelPhase phase) {
    if (phase == TWheelPhase::Begin)
        Reset();
    if (delta != 0) {
        // Unsigned subtraction measures the gap correctly across the time stamp's wrap-around.
        if (seenEvent_ && timeMs - lastTimeMs_ > PauseMs)
            Reset();
        if ((rest_ < 0 && delta > 0) || (rest_ > 0 && delta < 0))
            Reset();
        seenEvent_ = true;
        lastTimeMs_ = timeMs;
    }
    // In 64 bits, so that a delta at the end of int's range cannot overflow with the rest added.
    const long long sum = static_cast<long long>(rest_) + delta;
    constexpr long long kMaxWhole = std::numeric_limits<int>::max() / NotchDelta * NotchDelta;
    long long whole = sum / NotchDelta * NotchDelta;  // truncates towards zero: the rest keeps sum's sign
    if (whole > kMaxWhole)
        whole = kMaxWhole;
    if (whole < -kMaxWhole)
        whole = -kMaxWhole;
    rest_ = static_cast<int>(sum - whole);
    if (rest_ <= -NotchDelta || rest_ >= NotchDelta)
        rest_ %= NotchDelta;  // only where the event was limited to int's range: the surplus is dropped
    if (phase == TWheelPhase::End)
        Reset();
    return static_cast<int>(whole);
}
