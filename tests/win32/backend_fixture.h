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

    // The chart's view as the screen shows it (BitBlt from the scroll box's window DC), and as the
    // chart's bitmap holds it at the box's position; both as 0x00RRGGBB, row by row.
    std::vector<std::uint32_t> ChartOnScreen() const;
    // The chart's view as the screen shows it now, with no message handled first.
    std::vector<std::uint32_t> ChartOnScreenNow() const;
    static std::vector<std::uint32_t> ExpectedChart();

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
};

// "" when the pictures are equal, else where they first differ.
std::string FirstDifference(const std::vector<std::uint32_t>& actual,
                            const std::vector<std::uint32_t>& expected, int width);
