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
// ever resident; huge pages would make every band cost 2 MB, so they are declined even where the
// system hands them out unasked.
void* Allocate(std::size_t bytes) {
    if (bytes < kLargeSurface)
        return std::calloc(bytes, 1);
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    madvise(mapped, bytes, MADV_NOHUGEPAGE);
    return mapped;
}

void Release(void* pixels, std::size_t bytes) {
    if (bytes < kLargeSurface) {
        std::free(pixels);
    } else {
        munmap(pixels, bytes);
    }
}

std::uintptr_t PageFloor(std::uintptr_t address) {
    return address & ~(PageSize() - 1);
}

std::uintptr_t PageCeiling(std::uintptr_t address) {
    return PageFloor(address + PageSize() - 1);
}

// Gives back the whole pages inside the range; they read as zero when next touched.
void Discard(void* pixels, std::size_t bytes) {
    const std::uintptr_t begin = PageCeiling(reinterpret_cast<std::uintptr_t>(pixels));
    const std::uintptr_t end = PageFloor(reinterpret_cast<std::uintptr_t>(pixels) + bytes);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

// Takes every page of the range in one request, as a write would, keeping what the resident ones
// hold. Each page taken on first touch is a fault of its own, and a fault is far dearer than the page
// (on virtual machines above all); a band drawn onto fresh memory touches a dozen pages. On the heap
// (small surfaces) the request mostly finds its pages resident and costs one call. Kernels before
// 5.14 refuse it, and the pages are then taken one by one as the drawing touches them.
void Prepare(void* pixels, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    if (bytes == 0)
        return;
    const std::uintptr_t begin = PageFloor(reinterpret_cast<std::uintptr_t>(pixels));
    const std::uintptr_t end = PageCeiling(reinterpret_cast<std::uintptr_t>(pixels) + bytes);
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)pixels;
    (void)bytes;
#endif
}
}  // namespace

TBitmap::Allocator SystemPixelMemory::Allocator() {
    return {&Allocate, &Release, &Discard, &Prepare};
}

SystemPixelMemory::SystemPixelMemory() : previous_(TBitmap::SetAllocator(Allocator())) {}

SystemPixelMemory::~SystemPixelMemory() {
    TBitmap::SetAllocator(previous_);
}
