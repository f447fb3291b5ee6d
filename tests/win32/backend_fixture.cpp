/*
 * Starts the form on a back end of the fixture's own for each test, and gives the tests two
 * pictures of the chart to compare: one copied from the scroll box's DC, one cut from a reference
 * drawing at the box's current position. Both come out as rows of 0x00RRGGBB, the form
 * FirstDifference reports in. Painting waits on messages, so ChartOnScreen and WaitFor pump before
 * each look, while ChartOnScreenNow and WindowPixel read the screen as it stands.
 */
#include "Win32Api.h"

#include "backend_fixture.h"

#include <cstdio>

#include "ReferenceChart.h"
#include "TBitmap.h"
#include "Win32Backend.h"
#include "Win32Window.h"

// Defined here, where TBitmap and Win32Backend are complete types: the unique_ptr members need
// them to delete what they hold, and the header only forward-declares both.
Win32WindowTest::Win32WindowTest() = default;
Win32WindowTest::~Win32WindowTest() = default;

void Win32WindowTest::SetUp() {
    backend_ = std::make_unique<Win32Backend>();
    SetBackend(backend_.get());
    Application = new TApplication(nullptr);
    Application->CreateForm(Form1);
    Form1->Show();
    Pump();
    ASSERT_TRUE(IsWindowVisible(Window(Form1)));
}

// The order matters: the application goes while its back end is still installed, and the back end
// is uninstalled before it is destroyed.
void Win32WindowTest::TearDown() {
    delete Application;
    Application = nullptr;
    Form1 = nullptr;
    SetBackend(nullptr);
    backend_.reset();
}

HWND Win32WindowTest::Window(const TWinControl* control) const {
    return backend_->HandleOf(*control);
}

void Win32WindowTest::Pump() const {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Without RDW_INVALIDATE this paints just the areas already marked for repainting, in the
    // child windows too, before the caller reads pixels.
    if (Form1 != nullptr)
        RedrawWindow(Window(Form1), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

std::vector<std::uint32_t> Win32WindowTest::ChartOnScreen() const {
    // Wine shows a newly mapped window's pixels once its X window is up: until then the read-back is
    // the X server's black. Wait for the expected picture, for a bounded time, as Qt's tests wait for
    // an exposed window.
    std::vector<std::uint32_t> picture;
    const std::vector<std::uint32_t> expected = ExpectedChart();
    for (int attempt = 0; attempt < 250; ++attempt) {
        Pump();
        picture = ChartOnScreenNow();
        if (picture == expected)
            break;
        Sleep(20);
    }
    return picture;
}

COLORREF Win32WindowTest::WindowPixel(HWND window, bool wholeWindow, int x, int y) const {
    HDC dc = wholeWindow ? GetWindowDC(window) : GetDC(window);
    const COLORREF pixel = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return pixel;
}

bool Win32WindowTest::WaitFor(const std::function<bool()>& condition, bool expected) const {
    bool value = !expected;
    // With 20 ms between tries, a condition that never holds costs at least five seconds; the last
    // value comes back either way, so the caller must still check it.
    for (int attempt = 0; attempt < 250; ++attempt) {
        Pump();
        value = condition();
        if (value == expected)
            break;
        Sleep(20);
    }
    return value;
}

std::vector<std::uint32_t> Win32WindowTest::ChartOnScreenNow() const {
    HWND box = Window(Form1->ScrollBox1);
    RECT client;
    GetClientRect(box, &client);
    const int width = client.right, height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so its first row is the top of the view, as in
    // ExpectedChart().
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(box);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    // GDI may batch drawing calls; the blit must be finished before the pixels are read straight
    // from memory.
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> picture(pixels, pixels + static_cast<std::size_t>(width) * height);
    // The top byte of a 32-bit BI_RGB pixel carries no colour, so it is cleared to keep it out of
    // the comparison.
    for (std::uint32_t& p : picture)
        p &= 0xFFFFFFu;
    // The pixels are already copied out, as their memory goes with the bitmap, which must be
    // deselected before it can be deleted.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(box, screen);
    return picture;
}

std::vector<std::uint32_t> Win32WindowTest::ExpectedChart() const {
    const TBitmap& shown = *Form1->Image1->Bitmap();
    if (referenceChart_ == nullptr)
        referenceChart_ = DrawReferenceChart(shown, *backend_);
    const TBitmap& bitmap = *referenceChart_;
    const TRect client = Form1->ScrollBox1->ClientRect();
    const int top = Form1->ScrollBox1->VertPosition();
    std::vector<std::uint32_t> picture;
    picture.reserve(static_cast<std::size_t>(client.Width()) * client.Height());
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) {
            // The colour holds red in its low byte and the picture holds blue there, so the bytes
            // are swapped: 0x563412 becomes 0x123456.
            const TColor c = bitmap.Pixel(x, top + y);
            picture.push_back(
                static_cast<std::uint32_t>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c)));
        }
    return picture;
}

void Win32WindowTest::Wheel(HWND target, int delta, UINT message) {
    RECT r;
    GetWindowRect(target, &r);
    const LPARAM where = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // The delta travels as a signed 16-bit value in the high word, so -120 is sent as 0xFF88; the
    // position is in screen coordinates.
    SendMessageW(target, message, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), where);
}

std::string FirstDifference(const std::vector<std::uint32_t>& actual,
                            const std::vector<std::uint32_t>& expected, int width) {
    if (actual.size() != expected.size())
        return "size " + std::to_string(actual.size()) + " pixels, expected " +
               std::to_string(expected.size());
    // The width only turns an index into a place: with a width of 100, index 205 is pixel (5,2).
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i]) {
            char text[96];
            std::snprintf(text, sizeof(text), "pixel (%d,%d) is #%06x, expected #%06x",
                          static_cast<int>(i % width), static_cast<int>(i / width), actual[i], expected[i]);
            return text;
        }
    return "";
}
