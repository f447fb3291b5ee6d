/*
 * Finds an installed layout by the exact text of its input method description, switches the thread
 * to it and later switches back. A non-null previous_ means a switch is in force, and it holds the
 * layout to return to.
 */
#include "Win32Api.h"

#include "Win32InputMethod.h"

HKL FindInputMethod(const std::vector<HKL>& layouts, const std::wstring& name,
                    const std::function<std::wstring(HKL)>& describe) {
    if (name.empty())
        return nullptr;
    for (HKL layout : layouts)
        if (describe(layout) == name)
            return layout;
    return nullptr;
}

std::vector<HKL> InstalledLayouts() {
    const int count = GetKeyboardLayoutList(0, nullptr);
    std::vector<HKL> layouts(static_cast<std::size_t>(std::max(0, count)));
    // The second call may copy fewer layouts than were counted, so the list shrinks to what
    // arrived.
    if (count > 0)
        layouts.resize(static_cast<std::size_t>(GetKeyboardLayoutList(count, layouts.data())));
    return layouts;
}

std::wstring InputMethodDescription(HKL layout) {
    const UINT length = ImmGetDescriptionW(layout, nullptr, 0);
    if (length == 0)
        return {};
    // The length leaves out the terminating null: 5 characters need a buffer of 6, cut back to 5
    // afterwards.
    std::wstring text(length + 1, L'\0');
    text.resize(ImmGetDescriptionW(layout, text.data(), length + 1));
    return text;
}

void Win32InputMethod::Activate(const std::wstring& name) {
    // A second Activate must not overwrite the layout Restore returns to.
    if (previous_ != nullptr)
        return;
    HKL wanted = FindInputMethod(InstalledLayouts(), name, &InputMethodDescription);
    if (wanted == nullptr)
        return;
    HKL current = GetKeyboardLayout(0);
    // previous_ stays null here, so Restore will leave the layout alone.
    if (wanted == current)
        return;
    if (ActivateKeyboardLayout(wanted, 0) != nullptr)
        previous_ = current;
}

void Win32InputMethod::Restore() {
    if (previous_ == nullptr)
        return;
    ActivateKeyboardLayout(previous_, 0);
    previous_ = nullptr;
}
