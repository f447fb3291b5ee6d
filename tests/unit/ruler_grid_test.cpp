// The ruler grid's drawing program, checked as a list of operations without any canvas.

#include "ruler_grid.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace ruler_grid {
// Readable failure messages for the operations.
void PrintTo(const SetPenColor& op, std::ostream* os) {
    *os << "SetPenColor(" << (op.ink == Ink::Gray ? "gray" : "black") << ")";
}
void PrintTo(const SetPenDotted&, std::ostream* os) {
    *os << "SetPenDotted";
}
void PrintTo(const Line& op, std::ostream* os) {
    *os << "Line(" << op.x1 << "," << op.y1 << " -> " << op.x2 << "," << op.y2 << ")";
}
void PrintTo(const Label& op, std::ostream* os) {
    *os << "Label(" << op.x << "," << op.y << " '" << op.text << "')";
}
}  // namespace ruler_grid

namespace {
using namespace ruler_grid;

const Operation kGray = SetPenColor{Ink::Gray};
const Operation kBlack = SetPenColor{Ink::Black};
const Operation kDotted = SetPenDotted{};

// Replays operations on an imaginary pen that starts black and solid, as a fresh canvas's does, and
// keeps what each line was drawn with.
struct PenReplay {
    struct DrawnLine {
        Line line;
        Ink ink;
        bool dotted;
    };
    Ink ink = Ink::Black;
    bool dotted = false;
    std::vector<DrawnLine> lines;
    std::vector<Label> labels;

    void operator()(const SetPenColor& op) { ink = op.ink; }
    void operator()(const SetPenDotted&) { dotted = true; }
    void operator()(const Line& op) { lines.push_back({op, ink, dotted}); }
    void operator()(const Label& op) { labels.push_back(op); }

    static PenReplay Of(const std::vector<Operation>& ops) {
        PenReplay replay;
        for (const Operation& op : ops)
            std::visit(replay, op);
        return replay;
    }
    // The y of every line after the seven guides.
    std::vector<int> RowYs() const {
        std::vector<int> out;
        for (std::size_t i = 7; i < lines.size(); ++i)
            out.push_back(lines[i].line.y1);
        return out;
    }
};

// The seven guides for a surface `height` tall: 134 px apart from x = 50, top to bottom.
std::vector<Operation> GuideOps(int height) {
    std::vector<Operation> ops{kGray, kDotted};
    for (int x : {50, 184, 318, 452, 586, 720, 854})
        ops.emplace_back(std::in_place_type<Line>, Line{x, 0, x, height});
    return ops;
}

TEST(RulerGrid, StartsWithGrayDottedPenAndSevenFullHeightGuides) {
    const std::vector<Operation> ops = Operations(831, 15000);
    const std::vector<Operation> expected = GuideOps(15000);
    ASSERT_GE(ops.size(), expected.size());
    EXPECT_EQ(std::vector<Operation>(ops.begin(), ops.begin() + 9), expected);
}

// Walks the operations after the guides row by row: a labelled row is gray, dotted, a full-width line
// and its label; any other row is black and a 5 px tick. Every row is one of the two, 10 px apart.
TEST(RulerGrid, EveryTenPixelsARowEveryFiftyALabelledLine) {
    const int width = 831, height = 15000;
    const std::vector<Operation> ops = Operations(width, height);
    std::size_t at = 9;
    int rows = 0, labelled = 0;
    for (int y = 0; y < height; y += 10, ++rows) {
        SCOPED_TRACE("row at y=" + std::to_string(y));
        std::vector<Operation> expected;
        if (y % 50 == 0) {
            expected = {kGray, kDotted, Line{0, y, width, y},
                        Label{10, y == 0 ? 0 : y - 5, std::to_string(y)}};
            ++labelled;
        } else {
            expected = {kBlack, Line{0, y, 5, y}};
        }
        ASSERT_LE(at + expected.size(), ops.size());
        ASSERT_EQ(std::vector<Operation>(ops.begin() + static_cast<long>(at),
                                         ops.begin() + static_cast<long>(at + expected.size())),
                  expected);
        at += expected.size();
    }
    EXPECT_EQ(at, ops.size()) << "operations after the last row";
    EXPECT_EQ(rows, 1500);
    EXPECT_EQ(labelled, 300);
}

TEST(RulerGrid, LabelsSitAtTheLeftJustAboveTheirLineExceptAtTheTop) {
    const PenReplay replay = PenReplay::Of(Operations(831, 15000));
    ASSERT_EQ(replay.labels.size(), 300u);
    EXPECT_EQ(replay.labels.front(), (Label{10, 0, "0"}));
    EXPECT_EQ(replay.labels[1], (Label{10, 45, "50"}));
    EXPECT_EQ(replay.labels.back(), (Label{10, 14945, "14950"}));
}

TEST(RulerGrid, EveryLineIsDottedAndTicksAreBlack) {
    const PenReplay replay = PenReplay::Of(Operations(831, 15000));
    int ticks = 0;
    for (const PenReplay::DrawnLine& d : replay.lines) {
        SCOPED_TRACE(::testing::PrintToString(d.line));
        EXPECT_TRUE(d.dotted);
        const bool tick = d.line.y1 == d.line.y2 && d.line.x2 == 5;
        EXPECT_EQ(d.ink, tick ? Ink::Black : Ink::Gray);
        ticks += tick;
    }
    EXPECT_EQ(ticks, 1200);
}

struct SizeCase {
    const char* name;
    int width;
    int height;
    std::vector<int> rowYs;
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
};

class RulerGridSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RulerGridSizes, GuidesAlwaysRowsOnlyInsideTheHeight) {
    const SizeCase& c = GetParam();
    const std::vector<Operation> ops = Operations(c.width, c.height);
    const PenReplay replay = PenReplay::Of(ops);

    const std::vector<Operation> guides = GuideOps(c.height);
    ASSERT_GE(ops.size(), guides.size());
    EXPECT_EQ(std::vector<Operation>(ops.begin(), ops.begin() + 9), guides);
    EXPECT_EQ(replay.RowYs(), c.rowYs);
    for (std::size_t i = 7; i < replay.lines.size(); ++i) {
        const PenReplay::DrawnLine& d = replay.lines[i];
        SCOPED_TRACE(::testing::PrintToString(d.line));
        EXPECT_EQ(d.line.y2, d.line.y1);
        EXPECT_EQ(d.line.x1, 0);
        EXPECT_EQ(d.line.x2, d.line.y1 % 50 == 0 ? c.width : 5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EdgeSizes, RulerGridSizes,
    ::testing::Values(SizeCase{"ZeroHeight", 831, 0, {}}, SizeCase{"NegativeHeight", 831, -30, {}},
                      SizeCase{"OneRow", 831, 1, {0}}, SizeCase{"PartialLastStep", 831, 25, {0, 10, 20}},
                      SizeCase{"ExactMultipleExcludesBottom", 831, 30, {0, 10, 20}},
                      SizeCase{"NarrowerThanTheGuides", 40, 60, {0, 10, 20, 30, 40, 50}},
                      SizeCase{"ZeroWidth", 0, 11, {0, 10}}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// Streaming a tall surface: one call per operation, nothing stored. 2,000,000 px makes 200,000 rows,
// 40,000 of them labelled (4 operations) and 160,000 ticks (2), after the 9 guide operations.
TEST(RulerGrid, DrawStreamsATallSurfaceOneCallPerOperation) {
    struct Counter {
        long long total = 0, lines = 0, labels = 0;
        int lastRowY = -1;
        std::string lastLabel;
        void operator()(const SetPenColor&) { ++total; }
        void operator()(const SetPenDotted&) { ++total; }
        void operator()(const Line& op) {
            ++total;
            ++lines;
            if (op.y1 == op.y2)
                lastRowY = op.y1;
        }
        void operator()(const Label& op) {
            ++total;
            ++labels;
            lastLabel = op.text;
        }
    } counter;
    Draw(831, 2'000'000, counter);
    EXPECT_EQ(counter.total, 9 + 40'000 * 4 + 160'000 * 2);
    EXPECT_EQ(counter.lines, 7 + 200'000);
    EXPECT_EQ(counter.labels, 40'000);
    EXPECT_EQ(counter.lastRowY, 1'999'990);
    EXPECT_EQ(counter.lastLabel, "1999950");
}

}  // namespace
