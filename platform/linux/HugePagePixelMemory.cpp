#include "HugePagePixelMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::uintptr_t PageSize() {
    static const auto size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// Small surfaces come from the heap. Large ones come from the system aligned to a huge page and
// marked for huge pages: the first write then faults in 2 MB at a time instead of 4 KB, which is most
// of the cost of a fresh surface. Fresh anonymous memory is zeroed, and zero is white.
void* Allocate(std::size_t bytes) {
    if (bytes < 2 * kHugePage)
        return std::calloc(bytes, 1);
    const std::size_t span = bytes + kHugePage;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (base + kHugePage - 1) & ~(kHugePage - 1);
    // Keep exactly [aligned, aligned + bytes) rounded up to whole pages: the rest goes back at once.
    if (aligned > base)
        munmap(mapped, aligned - base);
    const std::uintptr_t end = (aligned + bytes + PageSize() - 1) & ~(PageSize() - 1);
    if (base + span > end)
        munmap(reinterpret_cast<void*>(end), base + span - end);
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void Release(void* pixels, std::size_t bytes) {
    if (bytes < 2 * kHugePage) {
        std::free(pixels);
    } else {
        munmap(pixels, bytes);
    }
}
}  // namespace

TBitmap::Allocator HugePagePixelMemory::Allocator() {
    return {&Allocate, &Release};
}

HugePagePixelMemory::HugePagePixelMemory() : previous_(TBitmap::SetAllocator(Allocator())) {}

HugePagePixelMemory::~HugePagePixelMemory() {
    TBitmap::SetAllocator(previous_);
}
