#pragma once

#include "Win32Window.h"

class TPanel;

// A panel: its colour, its caption centred, and its one-pixel bevel.
class Win32PanelWindow : public Win32Window {
public:
    Win32PanelWindow(Win32Backend& backend, TPanel& panel);

    void UpdateState() override;

protected:
    void Paint(HDC dc, const RECT& exposed) override;

private:
    TPanel& panel_;
    // The caption's font, made when the panel's state changes, so that painting makes nothing.
    HFONT font_ = nullptr;
};
