#pragma once

// Where the main form's description places each windowed control, in its parent's client area, at
// the design's text height: what every back end's windows must show.

#include <vector>

#include "Main.h"

struct DesignBounds {
    TWinControl* control;
    TRect bounds;
};

inline std::vector<DesignBounds> MainFormDesignBounds(TForm1& form) {
    return {
        {form.PageControl1, Bounds(0, 0, 862, 606)}, {form.TabSheet2, Bounds(4, 24, 854, 578)},
        {form.Panel1, Bounds(0, 0, 854, 578)},       {form.Panel2, Bounds(1, 1, 852, 96)},
        {form.DBGrid1, Bounds(1, 1, 850, 94)},       {form.ScrollBox1, Bounds(1, 97, 852, 480)},
    };
}
