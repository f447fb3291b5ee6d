#pragma once

#include "Win32Window.h"

class TPageControl;

// A page control is the system's tab control; its pages are child windows over the page area.
class Win32PageControlWindow : public Win32Window {
public:
    Win32PageControlWindow(Win32Backend& backend, TPageControl& pageControl);

    void UpdateState() override;
    void Notified(const NMHDR& header) override;

protected:
    const wchar_t* SystemClass() const override { return WC_TABCONTROLW; }
    DWORD Style() const override;

private:
    TPageControl& pageControl_;
};
