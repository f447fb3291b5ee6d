// TWinControl as assistive technology sees it: the accessible objects of a control and its parts,
// and the reports of their changes to the back end.

#include "TWinControl.h"

#include <algorithm>
#include <utility>

#include "Exception.h"
#include "IBackend.h"

TAccessibleObject TWinControl::DescribeAccessible() const {
    TAccessibleObject object;
    object.Role = Parent() == nullptr ? TAccessibleRole::Window : TAccessibleRole::Pane;
    object.Name = Caption();
    return object;
}

TAccessibleObject TWinControl::Accessible(int part) const {
    TAccessibleObject object;
    if (part == AccessibleSelf) {
        object = DescribeAccessible();
        object.Shown = Visible();
        object.Focusable = TabStop();
    } else {
        std::vector<TAccessibleObject> parts = DescribeAccessibleParts();
        if (part < 0 || part >= static_cast<int>(parts.size()))
            throw EInvalidOperation(Name() + " has no accessible part " + IntToStr(part));
        object = std::move(parts[static_cast<std::size_t>(part)]);
    }
    object.Focused = Focused() && part == AccessibleFocusPart();
    return object;
}

int TWinControl::AccessiblePartCount() const {
    return static_cast<int>(DescribeAccessibleParts().size());
}

void TWinControl::SetAccessibleValue(int, int) {}

void TWinControl::AccessibleFocusChanged() {
    if (!HandleAllocated())
        return;
    focusPartReported_ = AccessibleFocusPart();
    Backend().AccessibleChanged(*this, focusPartReported_, TAccessibleChange::Focus);
}

void TWinControl::AccessibleStateChanged() {
    if (!HandleAllocated() || !HasBackend())
        return;
    std::vector<TAccessibleObject> now;
    const int parts = AccessiblePartCount();
    for (int part = AccessibleSelf; part < parts; ++part)
        now.push_back(Accessible(part));
    const std::vector<TAccessibleObject> before = std::exchange(accessibleReported_, now);
    IBackend& backend = Backend();
    // Objects new since the last report (a new window, a tab added) are taken as they are.
    const std::size_t common = std::min(before.size(), now.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int part = static_cast<int>(i) - 1;
        if (now[i].Value != before[i].Value)
            backend.AccessibleChanged(*this, part, TAccessibleChange::Value);
        if (now[i].Name != before[i].Name)
            backend.AccessibleChanged(*this, part, TAccessibleChange::Name);
        if (now[i].Description != before[i].Description)
            backend.AccessibleChanged(*this, part, TAccessibleChange::Description);
    }
    // The focus moved within the focused control (another page's tab became the current one).
    if (Focused() && AccessibleFocusPart() != focusPartReported_)
        AccessibleFocusChanged();
}
