#pragma once

#include "Win32Window.h"

class TCustomForm;

// A form's top-level window. Its client area is the form's client area; the frame around it is
// whatever the system's metrics make it, and the window's top-left is the form's Left and Top.
class Win32FormWindow : public Win32Window {
public:
    Win32FormWindow(Win32Backend& backend, TCustomForm& form);

    // The style a form's window has, which decides its frame and caption.
    static constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

    void ApplyBounds() override;
    void UpdateState() override;

protected:
    DWORD Style() const override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The window's own large and small icons, the program's at the system's icon sizes for `dpi`: the
    // class's are the sizes of the resolution the program started at.
    void ApplyIcons(UINT dpi);

    TCustomForm& form_;
    bool applyingBounds_ = false;
};
