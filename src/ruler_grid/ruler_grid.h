#pragma once

// The ruler grid as a drawing program: for a surface of a given size, the ordered pen changes, lines
// and labels that draw it. It knows nothing of any canvas; a caller replays the operations.
//
// Seven dotted grey guide lines run down the surface, 134 px apart from x = 50. Then, every 10 px from
// the top, a row: every fifth one a labelled dotted grey line across the whole width with its y offset
// written at its left, the others a short black tick that keeps the dotted style.

#include <string>
#include <variant>
#include <vector>

namespace ruler_grid {

enum class Ink { Gray, Black };

struct SetPenColor {
    Ink ink;
    friend bool operator==(const SetPenColor&, const SetPenColor&) = default;
};
// The only style the grid uses: dotted.
struct SetPenDotted {
    friend bool operator==(const SetPenDotted&, const SetPenDotted&) = default;
};
// A line from (x1, y1) up to but not including (x2, y2).
struct Line {
    int x1, y1, x2, y2;
    friend bool operator==(const Line&, const Line&) = default;
};
// Text whose top-left corner is at (x, y), on an opaque background.
struct Label {
    int x, y;
    std::string text;
    friend bool operator==(const Label&, const Label&) = default;
};

using Operation = std::variant<SetPenColor, SetPenDotted, Line, Label>;

constexpr int kGuideCount = 7;
constexpr int kFirstGuideX = 50;
constexpr int kGuideSpacing = 134;
constexpr int kRowStep = 10;
constexpr int kLabelPeriod = 5;
constexpr int kTickLength = 5;
constexpr int kLabelX = 10;
constexpr int kLabelLift = 5;

// Streams the operations for a width x height surface to `sink`, in drawing order, without storing
// them: `sink` is called with each operation's own type (SetPenColor, SetPenDotted, Line, Label), and the
// cost is one call per operation whatever the height. A negative height draws no rows.
template <class Emit>
void Draw(int width, int height, Emit&& sink) {
    sink(SetPenColor{Ink::Gray});
    sink(SetPenDotted{});
    for (int i = 0; i < kGuideCount; ++i) {
        const int x = kFirstGuideX + kGuideSpacing * i;
        sink(Line{x, 0, x, height});
    }
    // 64-bit, so that a height near the int limit cannot overflow the row counter.
    long long k = 0;
    for (long long y64 = 0; y64 < height; y64 += kRowStep, ++k) {
        const int y = static_cast<int>(y64);
        if (k % kLabelPeriod == 0) {
            sink(SetPenColor{Ink::Gray});
            sink(SetPenDotted{});
            sink(Line{0, y, width, y});
            sink(Label{kLabelX, y == 0 ? 0 : y - kLabelLift, std::to_string(y)});
        } else {
            sink(SetPenColor{Ink::Black});
            sink(Line{0, y, kTickLength, y});
        }
    }
}

// The same operations as a list.
std::vector<Operation> Operations(int width, int height);

}  // namespace ruler_grid
