#pragma once

#include "Win32Window.h"

class TPanel;

// A panel: its colour, its caption centred, and its one-pixel bevel.
class Win32PanelWindow : public Win32Window {
public:
    Win32PanelWindow(Win32Backend& backend, TPanel& panel);

protected:
    void Paint(HDC dc, const RECT& exposed) override;

private:
    TPanel& panel_;
};
