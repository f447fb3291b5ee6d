/*
 * Drives the system tab control from the page control and reports the user's tab choices back.
 * UpdateState sets the font and tab height first, then hands SyncTabRow an adapter that turns tab
 * row calls into TCM messages. In the other direction, the parent window's WM_NOTIFY handling
 * calls Notified, which passes the newly selected index to the page control.
 */
#include "Win32Api.h"

#include "Win32PageControlWindow.h"

#include <algorithm>

#include "CallCore.h"
#include "ITabRow.h"
#include "TPageControl.h"
#include "TTabSheet.h"
#include "Win32Backend.h"
#include "Win32Convert.h"

namespace {
// The system tab control as the page control's row of tabs.
class TabControlRow : public ITabRow {
public:
    explicit TabControlRow(HWND tabs) : tabs_(tabs) {}
    int TabCount() const override { return static_cast<int>(SendMessageW(tabs_, TCM_GETITEMCOUNT, 0, 0)); }
    void SetTabText(int index, const String& text) override { Send(TCM_SETITEMW, index, text); }
    // The count is the index one past the last tab, so the new tab is appended: with 3 tabs it
    // goes in at 3.
    void AddTab(const String& text) override { Send(TCM_INSERTITEMW, TabCount(), text); }
    void RemoveLastTab() override {
        SendMessageW(tabs_, TCM_DELETEITEM, static_cast<WPARAM>(TabCount() - 1), 0);
    }
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so syncing the row does not come back through
    // Notified.
    void SetCurrentTab(int index) override {
        SendMessageW(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    }

private:
    void Send(UINT message, int index, const String& text) {
        // pszText points into this string, which must outlive the SendMessageW call below.
        std::wstring caption = Widen(text);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(tabs_, message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
    HWND tabs_;
};
}  // namespace

Win32PageControlWindow::Win32PageControlWindow(Win32Backend& backend, TPageControl& pageControl)
    : Win32Window(backend, pageControl), pageControl_(pageControl) {}

DWORD Win32PageControlWindow::Style() const {
    return Win32Window::Style() | WS_TABSTOP;
}

void Win32PageControlWindow::UpdateState() {
    HWND tabs = Handle();
    SendMessageW(tabs, WM_SETFONT,
                 reinterpret_cast<WPARAM>(backend_.Fonts().Get(pageControl_.Font()->Desc())), FALSE);
    // The tab row is as tall as the class library lays the pages out below it.
    const int tabHeight = pageControl_.AlignRect().Top - TPageControl::FrameMargin;
    // The height goes in the high word. A tabHeight of 24 gives items of 22, and the floor of 1
    // keeps a tiny or negative result usable.
    SendMessageW(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(0, std::max(1, tabHeight - 2)));
    TabControlRow row(tabs);
    pageControl_.SyncTabRow(row);
    ::InvalidateRect(tabs, nullptr, TRUE);
}

void Win32PageControlWindow::Notified(const NMHDR& header) {
    if (header.code != static_cast<UINT>(TCN_SELCHANGE))
        return;
    // The notification carries no index, but it comes after the change, so the control already
    // reports the new tab.
    const int index = static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0));
    CallCore([&] { pageControl_.TabRowSelected(index); });
}
