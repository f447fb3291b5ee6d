#pragma once

#include <optional>

#include "SysUtils.h"
#include "TAccessibleRole.h"

// What assistive technology is told about one object on the screen: a windowed control, or a part of
// one that has no window of its own (a page control's tab, a scroll box's bar). The class library
// fills it in (TWinControl::Accessible); back ends only translate it. Texts come from AccessibleText.
struct TAccessibleObject {
    // A position within a range, moved in steps, such as a scroll position.
    struct Range {
        int Current = 0;
        int Minimum = 0;
        int Maximum = 0;
        int Step = 1;
        // The value as read out.
        String Text;
        friend bool operator==(const Range&, const Range&) = default;
    };

    TAccessibleRole Role = TAccessibleRole::Pane;
    String Name;
    String Description;
    std::optional<Range> Value;
    bool Vertical = false;   // the orientation of a scroll bar
    bool Shown = true;       // drawn on the screen (a scroll bar is not while everything fits)
    bool Focusable = false;  // the object can take the focus
    bool Focused = false;    // the object has the focus: its window has it and this is its focused part
    bool Selected = false;   // a page tab whose page shows

    friend bool operator==(const TAccessibleObject&, const TAccessibleObject&) = default;
};
