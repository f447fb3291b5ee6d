// The program's manifest and icon as a running process sees them. This test program links the same
// resources as ruledchart.exe (cmake/WindowsResources.cmake), so it starts the way the program does.

#include "Win32Api.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwctype>
#include <string>
#include <vector>

#include "Win32Convert.h"
#include "Win32Dpi.h"
#include "Win32Resources.h"
#include "backend_fixture.h"

namespace {
std::wstring ModulePath(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(module, path.data(), MAX_PATH));
    for (wchar_t& c : path)
        c = static_cast<wchar_t>(std::towlower(c));
    return path;
}

// An icon's colour image, 0xAARRGGBB row by row from the top.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

IconImage ReadIcon(HICON icon) {
    IconImage image;
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info))
        return image;
    BITMAP bitmap{};
    if (GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap) != 0) {
        image.width = bitmap.bmWidth;
        image.height = bitmap.bmHeight;
        BITMAPINFO format{};
        format.bmiHeader.biSize = sizeof(format.bmiHeader);
        format.bmiHeader.biWidth = image.width;
        format.bmiHeader.biHeight = -image.height;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
        HDC screen = GetDC(nullptr);
        if (GetDIBits(screen, info.hbmColor, 0, image.height, image.pixels.data(), &format, DIB_RGB_COLORS) !=
            image.height)
            image.pixels.clear();
        ReleaseDC(nullptr, screen);
    }
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return image;
}
}  // namespace

TEST(ProgramManifest, ProcessRunsWithCommonControlsSixAndTheUtf8CodePage) {
    EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
    // Version 6 comes from the side-by-side store; the system folder's comctl32 is version 5, which
    // is what a process without the manifest's dependency loads.
    const std::wstring path = ModulePath(GetModuleHandleW(L"comctl32.dll"));
    EXPECT_NE(path.find(L"\\winsxs\\"), std::wstring::npos) << Narrow(path);
    EXPECT_NE(path.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."), std::wstring::npos)
        << Narrow(path);
}

namespace {
struct IconCase {
    const char* name;
    int classIndex;  // the class's icon
    WPARAM which;    // the window's own (WM_GETICON)
    int widthMetric;
    int heightMetric;
};
constexpr IconCase kIcons[] = {
    {"large", GCLP_HICON, ICON_BIG, SM_CXICON, SM_CYICON},
    {"small", GCLP_HICONSM, ICON_SMALL, SM_CXSMICON, SM_CYSMICON},
};

// The program's own picture drawn for `width` x `height`, not the system's default icon nor another
// size scaled.
void ExpectProgramsIcon(HICON shown, int width, int height) {
    const IconImage seen = ReadIcon(shown);
    EXPECT_EQ(seen.width, width);
    EXPECT_EQ(seen.height, height);
    HICON own = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(WIN32_PROGRAM_ICON),
                                              IMAGE_ICON, width, height, LR_DEFAULTCOLOR));
    const IconImage expected = ReadIcon(own);
    DestroyIcon(own);
    ASSERT_FALSE(expected.pixels.empty());
    EXPECT_EQ(seen.pixels, expected.pixels);
}
}  // namespace

TEST_F(Win32WindowTest, FormWindowHasTheProgramsIconAtTheSystemsSizes) {
    HWND form = Window(Form1);
    for (const IconCase& c : kIcons) {
        SCOPED_TRACE(c.name);
        ExpectProgramsIcon(reinterpret_cast<HICON>(GetClassLongPtrW(form, c.classIndex)),
                           GetSystemMetrics(c.widthMetric), GetSystemMetrics(c.heightMetric));
    }
}

// On a monitor of twice the resolution the window shows the icon's images for that resolution's sizes.
TEST_F(Win32WindowTest, FormWindowTakesTheIconsSizesForANewResolution) {
    HWND form = Window(Form1);
    RECT suggested{100, 50, 100 + 1160, 50 + 960};
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    for (const IconCase& c : kIcons) {
        SCOPED_TRACE(c.name);
        const auto shown = reinterpret_cast<HICON>(SendMessageW(form, WM_GETICON, c.which, 0));
        ASSERT_NE(shown, nullptr);
        ExpectProgramsIcon(shown, Win32Dpi::Metric(c.widthMetric, 192),
                           Win32Dpi::Metric(c.heightMetric, 192));
    }
}
