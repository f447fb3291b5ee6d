#pragma once

// What changed about an accessible object, as the class library tells a back end
// (IBackend::AccessibleChanged), so that assistive technology following it hears of it.
enum class TAccessibleChange {
    Focus,        // the object now has the keyboard focus
    Name,         // its name is another
    Description,  // its description is another
    Value,        // its value, or the value's range, is another
};
