// A wheel handler that fails is reported in the error box, and the application carries on.

#include <functional>
#include <ostream>
#include <vector>

#include "main_window_fixture.h"

namespace {
struct Failure {
    const char* name;
    std::function<void()> raise;
    // The texts of the error boxes expected, in order; an empty list means that the failure must
    // pass without a box.
    std::vector<String> messages;
};

void PrintTo(const Failure& failure, std::ostream* os) {
    *os << failure.name;
}

class HandlerFailureTest : public MainWindowTest, public ::testing::WithParamInterface<Failure> {};

// An Exception's text is expected with a full stop added, Abort expects no box, and a thrown int,
// which is no Exception, still expects one.
const Failure kFailures[] = {
    {"Exception", [] { throw Exception("bad wheel"); }, {"bad wheel."}},
    {"Abort", [] { Abort(); }, {}},
    {"ForeignValue", [] { throw 42; }, {""}},
};
}  // namespace

TEST_P(HandlerFailureTest, IsShownInTheErrorBoxAndTheApplicationGoesOn) {
    const TMouseWheelEvent original = Form1->OnMouseWheel;
    int calls = 0;
    Form1->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool&) {
        ++calls;
        GetParam().raise();
    };
    // The failing notch must leave the chart at 800: the working one after it then ends at 808,
    // where two that scrolled would end at 816.
    ScrollChartTo(800);
    Wheel(ChartViewport(), {0, -120});

    EXPECT_EQ(calls, 1);
    std::vector<ErrorBox> expected;
    for (const String& message : GetParam().messages)
        expected.push_back({Application->Title(), message});
    EXPECT_EQ(errorBoxes_, expected);
    // TearDown fails the test if any box is left in the list.
    errorBoxes_.clear();
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(Form1->Visible());

    // The next wheel event is handled as usual.
    Form1->OnMouseWheel = original;
    Wheel(ChartViewport(), {0, -120});
    EXPECT_EQ(Form1->ScrollBox1->VertPosition(), 808);
    EXPECT_TRUE(errorBoxes_.empty());
}

INSTANTIATE_TEST_SUITE_P(Failures, HandlerFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<Failure>& info) { return info.param.name; });
