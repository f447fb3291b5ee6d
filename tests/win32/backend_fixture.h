#pragma once

// The program's main window, created and shown the way WinMain does it, on the Win32 back end, with
// its real windows on the display Wine draws on.

#include "Win32Api.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Main.h"

class TBitmap;
class Win32Backend;

class Win32WindowTest : public ::testing::Test {
protected:
    Win32WindowTest();
    ~Win32WindowTest() override;

    void SetUp() override;
    void TearDown() override;

    HWND Window(const TWinControl* control) const;
    Win32Backend& BackendUnderTest() const { return *backend_; }
    // Delivers every pending message, painting included.
    void Pump() const;

    // The chart's view as the screen shows it (BitBlt from the scroll box's window DC), and as it should
    // show at the box's position: the chart drawn by the program's drawing code into a bitmap of the
    // test's own, so that the bitmap shown is left as painting leaves it; both as 0x00RRGGBB, row by row.
    std::vector<std::uint32_t> ChartOnScreen() const;
    // The chart's view as the screen shows it now, with no message handled first.
    std::vector<std::uint32_t> ChartOnScreenNow() const;
    std::vector<std::uint32_t> ExpectedChart() const;

    // One pixel of a window as the screen shows it, of the whole window (frame included) or of its
    // client area, as 0x00BBGGRR.
    COLORREF WindowPixel(HWND window, bool wholeWindow, int x, int y) const;
    // Pumps messages until `condition()` gives `expected`, for a bounded time (Wine maps and paints
    // through the X server); the last value.
    bool WaitFor(const std::function<bool()>& condition, bool expected) const;

    // A wheel notch (+120 away from the user, -120 towards) arriving at one of our windows.
    static void Wheel(HWND target, int delta, UINT message = WM_MOUSEWHEEL);

private:
    std::unique_ptr<Win32Backend> backend_;
    mutable std::unique_ptr<TBitmap> referenceChart_;  // made on the first ExpectedChart()
};

// "" when the pictures are equal, else where they first differ.
std::string FirstDifference(const std::vector<std::uint32_t>& actual,
                            const std::vector<std::uint32_t>& expected, int width);
