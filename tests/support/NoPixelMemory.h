#pragma once

// While one of these lives, allocating a bitmap's pixels fails; the allocator before it comes back
// however the test ends.

#include <cstddef>

#include "TBitmap.h"

class NoPixelMemory {
public:
    NoPixelMemory()
        : previous_(TBitmap::SetAllocator(
              {[](std::size_t) -> void* { return nullptr; }, [](void*, std::size_t) {}})) {}
    ~NoPixelMemory() { TBitmap::SetAllocator(previous_); }
    NoPixelMemory(const NoPixelMemory&) = delete;
    NoPixelMemory& operator=(const NoPixelMemory&) = delete;

private:
    TBitmap::Allocator previous_;
};
