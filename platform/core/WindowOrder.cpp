/*
 * Ranks controls by how many parents lie above them, counted afresh through Parent() for each
 * comparison, deepest first; the stable sort keeps controls of equal depth in the order given.
 */
#include "WindowOrder.h"

#include <algorithm>

#include "TWinControl.h"

namespace {
int Depth(const TWinControl& control) {
    int depth = 0;
    for (const TWinControl* parent = control.Parent(); parent != nullptr; parent = parent->Parent())
        ++depth;
    return depth;
}
}  // namespace

std::vector<const TWinControl*> ChildrenFirst(std::vector<const TWinControl*> controls) {
    std::stable_sort(controls.begin(), controls.end(),
                     [](const TWinControl* a, const TWinControl* b) { return Depth(*a) > Depth(*b); });
    return controls;
}
