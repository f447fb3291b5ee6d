#pragma once

#include "Win32Window.h"

class TScrollBox;

// A scroll box: the system's sunken client edge and its native vertical scroll bar around a client
// area that is exactly the box's client area. The class library owns the position: the bar's requests
// go to the box as WM_VSCROLL, and the box's moves come back as ScrollContents.
class Win32ScrollBoxWindow : public Win32Window {
public:
    Win32ScrollBoxWindow(Win32Backend& backend, TScrollBox& box);

    void UpdateState() override;
    void ScrollContents(int dx, int dy) override;
    // The one part is the scroll bar.
    bool AccessiblePartLocation(int part, RECT& screen) const override;

protected:
    DWORD Style() const override;
    DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void UpdateBar(UINT what);
    // While the box has the focus: a dotted ring, every other pixel black, in place of the client
    // edge's inner line, all round the client area and the bar without covering any of the chart.
    void PaintFocusFrame();

    TScrollBox& box_;
};
