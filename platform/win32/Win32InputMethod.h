#pragma once

#include "Win32Api.h"

#include <functional>
#include <string>
#include <vector>

// The installed input method whose description is `name`, among `layouts`; null when none is.
// `describe` gives a layout's input method description (empty for a layout without one).
HKL FindInputMethod(const std::vector<HKL>& layouts, const std::wstring& name,
                    const std::function<std::wstring(HKL)>& describe);
// The keyboard layouts installed for this thread, and their input method descriptions.
std::vector<HKL> InstalledLayouts();
std::wstring InputMethodDescription(HKL layout);

// Switches the thread to a named input method while a control has the focus, and back to the layout
// that was active before when it loses it. When no installed input method has that name nothing
// changes.
class Win32InputMethod {
public:
    void Activate(const std::wstring& name);
    void Restore();

private:
    HKL previous_ = nullptr;
};
