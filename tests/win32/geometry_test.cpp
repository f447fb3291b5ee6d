// The native windows are made parent first and placed as the form description designs them.

#include "Win32Api.h"

#include "DesignBounds.h"
#include "IBackend.h"
#include "backend_fixture.h"

namespace {
TRect RectInParent(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}
}  // namespace

TEST_F(Win32WindowTest, FormClientAreaIsTheDesignSizeInsideTheSystemsFrameAtTheStoredPosition) {
    HWND form = Window(Form1);
    RECT client;
    GetClientRect(form, &client);
    EXPECT_EQ(client.right, 862);
    EXPECT_EQ(client.bottom, 606);
    RECT frame{0, 0, 862, 606};
    AdjustWindowRectEx(&frame, GetWindowLongW(form, GWL_STYLE), FALSE, GetWindowLongW(form, GWL_EXSTYLE));
    RECT outer;
    GetWindowRect(form, &outer);
    EXPECT_EQ(outer.left, 306);
    EXPECT_EQ(outer.top, 170);
    EXPECT_EQ(outer.right - outer.left, frame.right - frame.left);
    EXPECT_EQ(outer.bottom - outer.top, frame.bottom - frame.top);
    // The form's own outer size is the system's, not the design's 870 x 640.
    EXPECT_EQ(Form1->BoundsRect(), (TRect{outer.left, outer.top, outer.right, outer.bottom}));
    wchar_t title[32] = {};
    GetWindowTextW(form, title, 32);
    EXPECT_STREQ(title, L"Form1");
}

// The title is the executable's name without folders or extension, from the system's own path
// (backslashes, a drive letter) of this test program.
TEST_F(Win32WindowTest, ApplicationTitleIsTheExecutablesNameWithoutFolders) {
    EXPECT_NE(Backend().ExecutablePath().find('\\'), String::npos);
    EXPECT_EQ(Application->Title(), "win32_backend_tests");
}

TEST_F(Win32WindowTest, EveryWindowedControlHasAChildWindowAtItsBoundsUnderItsParentsWindow) {
    for (const DesignBounds& c : MainFormDesignBounds(*Form1)) {
        SCOPED_TRACE(c.control->Name());
        HWND window = Window(c.control);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(GetParent(window), Window(c.control->Parent()));
        EXPECT_EQ(RectInParent(window), c.bounds);
        EXPECT_TRUE(IsWindowVisible(window));
    }
}

TEST_F(Win32WindowTest, PageControlIsTheCommonTabControlWithTheOneTab) {
    HWND tabs = Window(Form1->PageControl1);
    wchar_t className[64] = {};
    GetClassNameW(tabs, className, 64);
    EXPECT_STREQ(className, WC_TABCONTROLW);
    ASSERT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 0);
    wchar_t text[32] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 32;
    SendMessageW(tabs, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, L"TabSheet2");
}

TEST_F(Win32WindowTest, ScrollBoxHasASunkenEdgeAndANativeBarOverTheWholeChart) {
    HWND box = Window(Form1->ScrollBox1);
    EXPECT_NE(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    RECT client;
    GetClientRect(box, &client);
    EXPECT_EQ(client.right, 831);
    EXPECT_EQ(client.bottom, 476);
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof(bar);
    ASSERT_TRUE(GetScrollBarInfo(box, OBJID_VSCROLL, &bar));
    EXPECT_EQ(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(box, SB_VERT, &info));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 15000 - 1);
    EXPECT_EQ(info.nPage, 476u);
    EXPECT_EQ(info.nPos, 0);
}
