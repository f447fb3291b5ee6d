#pragma once

#include "Win32Window.h"

#include "Win32InputMethod.h"

class TDBGrid;

// A data grid bound to nothing, drawn by us: a title row with one empty column title and an indicator
// column, and the grid's colour below. It takes the focus on a click, and switches to its named input
// method while it has the focus.
class Win32GridWindow : public Win32Window {
public:
    Win32GridWindow(Win32Backend& backend, TDBGrid& grid);

    void UpdateState() override;

    // The height of the title row and of a record's row, as last worked out from the title font.
    int TitleHeight() const { return titleHeight_; }

protected:
    DWORD Style() const override;
    void Paint(HDC dc, const RECT& exposed) override;

private:
    TDBGrid& grid_;
    Win32InputMethod inputMethod_;
    // Measured when the grid's state changes, so that painting asks nothing that can fail.
    int titleHeight_ = 0;
};
