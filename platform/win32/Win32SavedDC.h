#pragma once

#include "Win32Api.h"

// A device context's state (selected objects, clipping, colours) saved now and restored when this
// goes, on every path.
class Win32SavedDC {
public:
    explicit Win32SavedDC(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~Win32SavedDC() {
        if (saved_ != 0)
            RestoreDC(dc_, saved_);
    }
    Win32SavedDC(const Win32SavedDC&) = delete;
    Win32SavedDC& operator=(const Win32SavedDC&) = delete;

private:
    HDC dc_;
    int saved_;
};
