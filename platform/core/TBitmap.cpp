#include "TBitmap.h"

#include <algorithm>
#include <cstdint>

#include "Exception.h"
#include "TCanvas.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
#if defined(__linux__)
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Large surfaces come straight from the system, aligned to huge pages and marked for them: the first
// write then faults in 2 MB at a time instead of 4 KB, which is most of the cost of a fresh surface.
// Fresh anonymous memory is zeroed, and zero is white.
void* AllocateSystemPixels(std::size_t bytes) {
    if (bytes < 2 * kHugePage)
        return std::calloc(bytes, 1);
    const std::size_t span = bytes + kHugePage;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (base + kHugePage - 1) & ~(kHugePage - 1);
    // Keep exactly [aligned, aligned + bytes): the rest goes back at once.
    if (aligned > base)
        munmap(mapped, aligned - base);
    const std::uintptr_t end = (aligned + bytes + 4095) & ~std::uintptr_t{4095};
    if (base + span > end)
        munmap(reinterpret_cast<void*>(end), base + span - end);
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void ReleaseSystemPixels(void* pixels, std::size_t bytes) {
    if (bytes < 2 * kHugePage) {
        std::free(pixels);
    } else {
        munmap(pixels, bytes);
    }
}
#else
void* AllocateSystemPixels(std::size_t bytes) {
    return std::calloc(bytes, 1);
}
void ReleaseSystemPixels(void* pixels, std::size_t) {
    std::free(pixels);
}
#endif

const TBitmap::Allocator kSystemAllocator{&AllocateSystemPixels, &ReleaseSystemPixels};
TBitmap::Allocator pixelAllocator = kSystemAllocator;
std::size_t maxBytes = std::size_t{1} << 30;

String SizeText(int width, int height) {
    return IntToStr(width) + " x " + IntToStr(height);
}
}  // namespace

TBitmap::Allocator TBitmap::SetAllocator(Allocator allocator) {
    const Allocator previous = pixelAllocator;
    pixelAllocator =
        allocator.allocate != nullptr && allocator.release != nullptr ? allocator : kSystemAllocator;
    return previous;
}

std::size_t TBitmap::MaxBytes() {
    return maxBytes;
}

std::size_t TBitmap::SetMaxBytes(std::size_t bytes) {
    const std::size_t previous = maxBytes;
    maxBytes = bytes;
    return previous;
}

TBitmap::TBitmap(int width, int height) {
    if (width < 0 || height < 0)
        throw EOutOfResources("Cannot create a bitmap of " + SizeText(width, height) + " pixels");
    if (width > MaxSide || height > MaxSide)
        throw EOutOfResources("Cannot create a bitmap of " + SizeText(width, height) +
                              " pixels: a side may be at most " + IntToStr(MaxSide) + " pixels");
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > maxBytes)
        throw EOutOfResources(
            "Cannot create a bitmap of " + SizeText(width, height) + " pixels: it would need " +
            IntToStr(static_cast<long long>(static_cast<std::size_t>(width) * height >> 20)) +
            " MB, more than the " + IntToStr(static_cast<long long>(maxBytes >> 20)) +
            " MB a bitmap may use");
    width_ = width;
    height_ = height;
    palette_[0] = clWhite;
    bytes_ = std::max<std::size_t>(1, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    pixels_ = static_cast<std::uint8_t*>(pixelAllocator.allocate(bytes_));
    if (pixels_ == nullptr)
        throw EOutOfResources("Out of memory: cannot create a bitmap of " + SizeText(width, height) +
                              " pixels");
    release_ = pixelAllocator.release;
}

TBitmap::~TBitmap() {
    canvas_.reset();
    release_(pixels_, bytes_);
}

std::uint8_t TBitmap::ColorIndex(TColor color) {
    const TColor rgb = ColorToRGB(color);
    for (int i = 0; i < paletteSize_; ++i)
        if (palette_[static_cast<std::size_t>(i)] == rgb)
            return static_cast<std::uint8_t>(i);
    if (paletteSize_ == static_cast<int>(palette_.size()))
        throw EOutOfResources("The bitmap's palette is full: it holds at most 256 colours");
    palette_[static_cast<std::size_t>(paletteSize_)] = rgb;
    return static_cast<std::uint8_t>(paletteSize_++);
}

TCanvas* TBitmap::Canvas() {
    if (!canvas_)
        canvas_ = std::make_unique<TCanvas>(*this);
    return canvas_.get();
}

void TBitmap::Changed(const TRect& area) {
    if (OnChange)
        OnChange(area);
}
