#pragma once

#include <vector>

class TWinControl;

// The controls ordered so that each comes before its parent (the deepest first): the order windows
// are taken down in, since a native window takes its child windows with it.
std::vector<const TWinControl*> ChildrenFirst(std::vector<const TWinControl*> controls);
