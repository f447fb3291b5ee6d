// The native windows are made parent first and placed as the form description designs them.

#include "Win32Api.h"

#include <cstdint>
#include <vector>

#include "DesignBounds.h"
#include "IBackend.h"
#include "ReferenceChart.h"
#include "Win32Backend.h"
#include "backend_fixture.h"

namespace {
// Reading a RECT as two points lets one MapWindowPoints call move both corners from screen
// coordinates into the parent's client coordinates, the space in which the tests state a control's
// bounds.
TRect RectInParent(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

// The text height of the system's "MS Sans Serif" at `pixels` px, measured here.
int SystemTextHeight(int pixels) {
    // A negative height asks CreateFontW for a character height without internal leading, as a
    // font's negative Height does, while tmHeight includes that leading, so the result can exceed
    // `pixels`.
    HDC screen = GetDC(nullptr);
    HFONT font =
        CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    // The font must be out of the device context before DeleteObject, since GDI does not delete an
    // object that is still selected.
    SelectObject(screen, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return metrics.tmHeight;
}
}  // namespace

TEST_F(Win32WindowTest, FormClientAreaIsTheDesignSizeInsideTheSystemsFrameAtTheStoredPosition) {
    HWND form = Window(Form1);
    RECT client;
    GetClientRect(form, &client);
    EXPECT_EQ(client.right, 862);
    EXPECT_EQ(client.bottom, 606);
    RECT frame{0, 0, 862, 606};
    // Grows the client rectangle outward by the frame these styles have, with FALSE for no menu.
    // Its left and top may turn negative, so only its width and height are compared below.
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
        // RectInParent measures against whatever GetParent returns, so the bounds check below
        // means something only if this is the right window.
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
    // One tab is asserted first because the text further down is read from index 0.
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
    // The client area leaves out both the sunken edge and the scroll bar, so this is the room left
    // for the chart.
    EXPECT_EQ(client.right, 831);
    EXPECT_EQ(client.bottom, 476);
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof(bar);
    ASSERT_TRUE(GetScrollBarInfo(box, OBJID_VSCROLL, &bar));
    // Element 0 is the state of the bar as a whole; the later elements describe its arrows, shafts
    // and thumb.
    EXPECT_EQ(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(box, SB_VERT, &info));
    EXPECT_EQ(info.nMin, 0);
    // nMax is inclusive, so 15000 rows end at 14999. With a page of 476 the furthest position is
    // 14999 - 476 + 1 = 14524.
    EXPECT_EQ(info.nMax, 15000 - 1);
    EXPECT_EQ(info.nPage, 476u);
    EXPECT_EQ(info.nPos, 0);
}

// The window moves to a monitor of twice the resolution (WM_DPICHANGED): it takes the frame the
// system suggests, every control's window goes where the layout at the font's new text height puts
// it, and the chart keeps its pixels, one for one, where it was scrolled to.
TEST_F(Win32WindowTest, MovingToAMonitorOfAnotherResolutionTakesTheSuggestedFrameAndLaysOutAgain) {
    HWND form = Window(Form1);
    TScrollBox* box = Form1->ScrollBox1;
    // Leaves the top first, so that a layout which reset the scroll position would be noticed.
    SendMessage(box->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
    Pump();
    const TBitmap* chart = Form1->Image1->Bitmap();
    const std::unique_ptr<TBitmap> reference = DrawReferenceChart(*chart, BackendUnderTest());
    const int position = box->VertPosition();

    // Within the test display's 1280 x 1024, which a window may not outgrow.
    RECT suggested{100, 50, 100 + 1160, 50 + 960};
    // Both halves of wParam carry the new resolution, and lParam points to the suggested frame.
    // SendMessageW returns only after handling, so the local rectangle outlives its use.
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    Pump();

    RECT outer;
    GetWindowRect(form, &outer);
    EXPECT_EQ((TRect{outer.left, outer.top, outer.right, outer.bottom}), (TRect{100, 50, 1260, 1010}));
    EXPECT_EQ(Backend().Metrics().PixelsPerInch, 192);
    EXPECT_EQ(Form1->Font()->Height(), -22);
    const int textHeight = SystemTextHeight(22);
    EXPECT_EQ(Form1->TextHeight(), textHeight);
    // Multiplying before dividing keeps the fraction until the end: a text height of 25 gives 2400
    // / 13 = 184, where 25 / 13 first would give only 96.
    EXPECT_EQ(Form1->Panel2->Height(), 96 * textHeight / 13);
    RECT client;
    GetClientRect(form, &client);
    EXPECT_EQ((TRect{0, 0, client.right, client.bottom}), Form1->ClientRect());
    for (const DesignBounds& c : MainFormDesignBounds(*Form1)) {
        SCOPED_TRACE(c.control->Name());
        // Compared with the control's current bounds, not `c.bounds` as in the design-size test,
        // because the layout has been scaled.
        EXPECT_EQ(RectInParent(Window(c.control)), c.control->BoundsRect());
    }
    // From here `client` holds the scroll box's client area instead of the form's; `shownPart`
    // below uses its width as the length of a screen row.
    GetClientRect(Window(box), &client);
    EXPECT_GE(client.right, box->ClientRect().Width()) << "the system's scroll bar covers the chart";
    EXPECT_GE(client.bottom, box->ClientRect().Height());

    // Compares addresses: the image must still hold the same bitmap object.
    EXPECT_EQ(Form1->Image1->Bitmap(), chart) << "the chart was drawn again";
    // Asserted because the expected pixels are taken from the reference starting at row
    // `position`.
    ASSERT_EQ(box->VertPosition(), position);
    const int rows = box->ClientRect().Height();
    std::vector<std::uint32_t> expected;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < chart->Width(); ++x) {
            const TColor c = reference->Pixel(x, position + y);
            // A TColor keeps red in its lowest byte, while the screen pixels have it above green
            // and blue: pure red 0x0000FF becomes 0xFF0000.
            expected.push_back(
                static_cast<std::uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)));
        }
    // Cuts each screen row to the chart's width, since the client area may be wider than the
    // chart. Row y starts at y * client.right, not at y * chart->Width().
    const auto shownPart = [&] {
        const std::vector<std::uint32_t> screen = ChartOnScreenNow();
        std::vector<std::uint32_t> part;
        for (int y = 0; y < rows; ++y)
            part.insert(part.end(), screen.begin() + y * client.right,
                        screen.begin() + y * client.right + chart->Width());
        return part;
    };
    // The message after << is evaluated only on failure, so it reads the screen once more and may
    // describe a later state than the one that failed.
    ASSERT_TRUE(WaitFor([&] { return shownPart() == expected; }, true))
        << FirstDifference(shownPart(), expected, chart->Width());
}
