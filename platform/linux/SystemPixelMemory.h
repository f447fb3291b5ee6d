#pragma once

// Where the pixels of large bitmaps come from on Linux: straight from the system, paid for page by page
// as bands are drawn, and given back page by page when bands are. Installed for its lifetime; the
// allocator before it comes back after.

#include "TBitmap.h"

class SystemPixelMemory {
public:
    SystemPixelMemory();
    ~SystemPixelMemory();
    SystemPixelMemory(const SystemPixelMemory&) = delete;
    SystemPixelMemory& operator=(const SystemPixelMemory&) = delete;

    // The allocator itself, for whoever wraps it (a counting benchmark, for one).
    static TBitmap::Allocator Allocator();

private:
    TBitmap::Allocator previous_;
};
