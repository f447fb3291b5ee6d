// The program's manifest and icon as a running process sees them. This test program links the same
// resources as ruledchart.exe (cmake/WindowsResources.cmake), so it starts the way the program does.

#include "Win32Api.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwctype>
#include <string>
#include <vector>

#include "Win32Convert.h"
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

TEST_F(Win32WindowTest, FormWindowHasTheProgramsIconAtTheSystemsSizes) {
    HWND form = Window(Form1);
    const struct {
        const char* name;
        int index;
        int widthMetric;
        int heightMetric;
    } icons[] = {
        {"large", GCLP_HICON, SM_CXICON, SM_CYICON},
        {"small", GCLP_HICONSM, SM_CXSMICON, SM_CYSMICON},
    };
    for (const auto& c : icons) {
        SCOPED_TRACE(c.name);
        const int width = GetSystemMetrics(c.widthMetric);
        const int height = GetSystemMetrics(c.heightMetric);
        const IconImage shown = ReadIcon(reinterpret_cast<HICON>(GetClassLongPtrW(form, c.index)));
        EXPECT_EQ(shown.width, width);
        EXPECT_EQ(shown.height, height);
        // The program's own picture drawn for that size, not the system's default icon nor another size
        // scaled.
        HICON own =
            static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(WIN32_PROGRAM_ICON),
                                          IMAGE_ICON, width, height, LR_DEFAULTCOLOR));
        const IconImage expected = ReadIcon(own);
        DestroyIcon(own);
        ASSERT_FALSE(expected.pixels.empty());
        EXPECT_EQ(shown.pixels, expected.pixels);
    }
}
