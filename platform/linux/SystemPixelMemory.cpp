#include "SystemPixelMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {
constexpr std::size_t kLargeSurface = std::size_t{4} << 20;

std::uintptr_t PageSize() {
    static const auto size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// Small surfaces come from the heap. Large ones come straight from the system: fresh anonymous memory
// is zeroed (zero is white), a page costs nothing until it is first written, and pages can be given
// back one by one. Bitmaps draw a band of rows only when it is read, so only what is looked at is
// ever resident; huge pages would make every band cost 2 MB.
void* Allocate(std::size_t bytes) {
    if (bytes < kLargeSurface)
        return std::calloc(bytes, 1);
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return mapped == MAP_FAILED ? nullptr : mapped;
}

void Release(void* pixels, std::size_t bytes) {
    if (bytes < kLargeSurface) {
        std::free(pixels);
    } else {
        munmap(pixels, bytes);
    }
}

// Gives back the whole pages inside the range; they read as zero when next touched.
void Discard(void* pixels, std::size_t bytes) {
    const std::uintptr_t begin =
        (reinterpret_cast<std::uintptr_t>(pixels) + PageSize() - 1) & ~(PageSize() - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(pixels) + bytes) & ~(PageSize() - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}
}  // namespace

TBitmap::Allocator SystemPixelMemory::Allocator() {
    return {&Allocate, &Release, &Discard};
}

SystemPixelMemory::SystemPixelMemory() : previous_(TBitmap::SetAllocator(Allocator())) {}

SystemPixelMemory::~SystemPixelMemory() {
    TBitmap::SetAllocator(previous_);
}
