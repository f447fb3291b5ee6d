#include "Win32Api.h"

#include "Win32PageControlWindow.h"

#include <algorithm>

#include "CallCore.h"
#include "TPageControl.h"
#include "TTabSheet.h"
#include "Win32Backend.h"
#include "Win32Convert.h"

Win32PageControlWindow::Win32PageControlWindow(Win32Backend& backend, TPageControl& pageControl)
    : Win32Window(backend, pageControl), pageControl_(pageControl) {}

DWORD Win32PageControlWindow::Style() const {
    return Win32Window::Style() | WS_TABSTOP;
}

void Win32PageControlWindow::UpdateState() {
    syncing_ = true;
    HWND tabs = Handle();
    SendMessageW(tabs, WM_SETFONT,
                 reinterpret_cast<WPARAM>(backend_.Fonts().Get(pageControl_.Font()->Desc())), FALSE);
    // The tab row is as tall as the class library lays the pages out below it.
    const int tabHeight = pageControl_.AlignRect().Top - TPageControl::FrameMargin;
    SendMessageW(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(0, std::max(1, tabHeight - 2)));
    const std::vector<TTabSheet*> pages = pageControl_.Pages();
    while (SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0) > static_cast<LRESULT>(pages.size()))
        SendMessageW(tabs, TCM_DELETEITEM, SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0) - 1, 0);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        std::wstring caption = Widen(pages[i]->Caption());
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        if (static_cast<LRESULT>(i) < SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0))
            SendMessageW(tabs, TCM_SETITEMW, i, reinterpret_cast<LPARAM>(&item));
        else
            SendMessageW(tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(pageControl_.TabIndex()), 0);
    syncing_ = false;
    ::InvalidateRect(tabs, nullptr, TRUE);
}

void Win32PageControlWindow::Notified(const NMHDR& header) {
    if (header.code != static_cast<UINT>(TCN_SELCHANGE) || syncing_)
        return;
    const int index = static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0));
    CallCore([&] { pageControl_.SetTabIndex(index); });
}
