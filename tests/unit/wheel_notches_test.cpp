// Wheel input measured in notches: what the window system reports, through the form's wheel entry
// point, to calls of the form's handler and the chart's movement.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "MainFormFixture.h"

namespace {

// One report from the window system: its vertical delta, the milliseconds since the report before
// (the first is at the case's start time) and its gesture phase.
struct WheelInput {
    int delta;
    std::uint32_t gapMs = 10;  // a touchpad's report rate
    TWheelPhase phase = TWheelPhase::None;
};

constexpr std::uint32_t kPause = TWheelNotches::PauseMs + 1;
constexpr int kIntMin = std::numeric_limits<int>::min();

std::vector<WheelInput> Repeat(int count, int delta) {
    return std::vector<WheelInput>(static_cast<std::size_t>(count), WheelInput{delta});
}

std::vector<WheelInput> Join(std::initializer_list<std::vector<WheelInput>> parts) {
    std::vector<WheelInput> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct NotchCase {
    const char* name;
    std::vector<WheelInput> inputs;
    std::vector<int> handlerDeltas;  // one per call of the form's handler
    int moved;                       // px, positive down
    std::uint32_t startMs = 5000;
    friend void PrintTo(const NotchCase& c, std::ostream* os) { *os << c.name; }
};

class WheelNotches : public MainFormFixture, public ::testing::WithParamInterface<NotchCase> {};

// Each whole notch reached is one call of the form's handler, with the whole notches as its delta, and
// one 8 px line; a part-notch is kept until the direction changes, a gesture begins or ends, or the
// input pauses.
TEST_P(WheelNotches, WholeNotchesMakeOneHandlerCallEach) {
    const NotchCase& c = GetParam();
    ShowAndActivate();
    TScrollBox* box = Form1->ScrollBox1;
    box->SetVertPosition(800);
    std::vector<int> deltas;
    const TMouseWheelEvent handler = Form1->OnMouseWheel;
    Form1->OnMouseWheel = [&](TObject* sender, TShiftState shift, int delta, TPoint pos, bool& handled) {
        deltas.push_back(delta);
        handler(sender, shift, delta, pos, handled);
    };

    std::uint32_t time = c.startMs;
    bool first = true;
    for (const WheelInput& input : c.inputs) {
        time += first ? 0 : input.gapMs;
        first = false;
        Form1->WindowMouseWheel(TShiftState(), input.delta, TPoint{400, 300}, time, input.phase);
    }

    EXPECT_EQ(deltas, c.handlerDeltas);
    EXPECT_EQ(box->VertPosition() - 800, c.moved);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, WheelNotches,
    ::testing::Values(
        // One notch, however the device slices it: one call, one line.
        NotchCase{"ClassicNotch", {{-120}}, {-120}, 8}, NotchCase{"ClassicNotchUp", {{120}}, {120}, -8},
        NotchCase{"EightTouchpadSteps", Repeat(8, -15), {-120}, 8},
        NotchCase{"FourHighResolutionSteps", Repeat(4, -30), {-120}, 8},
        NotchCase{"HundredTwentyFineSteps", Repeat(120, -1), {-120}, 8},
        NotchCase{"TouchpadGestureWithItsMarkers",
                  Join({{{0, 10, TWheelPhase::Begin}}, Repeat(8, -15), {{0, 10, TWheelPhase::End}}}),
                  {-120},
                  8},
        // A fast turn that arrives as one event stays one event.
        NotchCase{"TwoNotchesInOneEvent", {{-240}}, {-240}, 8},
        // The part-notch is kept for the events that follow.
        NotchCase{"RestCarriedOver", Repeat(5, -50), {-120, -120}, 16},
        NotchCase{"RestAfterALargeEvent", {{-250}, {-110}}, {-240, -120}, 16},
        NotchCase{"HorizontalTurnKeepsTheRest", {{-100}, {0}, {-20}}, {-120}, 8},
        NotchCase{"NoPauseUpToThePauseLength", {{-90}, {-90, TWheelNotches::PauseMs}}, {-120}, 8},
        NotchCase{"AcrossTheClocksWrapAround", {{-90}, {-90, 20}}, {-120}, 8, 0xFFFFFFF0u},
        // ... and dropped when the direction changes, after a pause, and when a gesture begins or ends.
        NotchCase{"DirectionChange", {{-60}, {60}}, {}, 0},
        NotchCase{"DirectionChangeStartsFromZero", {{-60}, {60}, {60}}, {120}, -8},
        NotchCase{"Pause", {{-90}, {-90, kPause}}, {}, 0},
        NotchCase{"GestureEnd", {{-100}, {0, 10, TWheelPhase::End}, {-20}}, {}, 0},
        NotchCase{"GestureBegin", {{-100}, {0, 10, TWheelPhase::Begin}, {-20}}, {}, 0},
        // No vertical movement is no event.
        NotchCase{"HorizontalTurn", {{0}}, {}, 0},
        NotchCase{"GestureMarkersAlone", {{0, 10, TWheelPhase::Begin}, {0, 10, TWheelPhase::End}}, {}, 0},
        // The largest turn an int can report, on top of a part-notch: as many whole notches as an int holds.
        NotchCase{"EndOfIntsRange", {{-119}, {kIntMin}}, {kIntMin + 8}, 8}),
    [](const ::testing::TestParamInfo<NotchCase>& info) { return std::string(info.param.name); });

}  // namespace
