#pragma once

// Where the pixels of large bitmaps come from on Linux: straight from the system, aligned to huge
// pages and marked for them. Installed for its lifetime; the allocator before it comes back after.

#include "TBitmap.h"

class HugePagePixelMemory {
public:
    HugePagePixelMemory();
    ~HugePagePixelMemory();
    HugePagePixelMemory(const HugePagePixelMemory&) = delete;
    HugePagePixelMemory& operator=(const HugePagePixelMemory&) = delete;

    // The allocator itself, for whoever wraps it (a counting benchmark, for one).
    static TBitmap::Allocator Allocator();

private:
    TBitmap::Allocator previous_;
};
