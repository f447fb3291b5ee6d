#include "TBitmap.h"

#include <algorithm>
#include <cstdint>

#include "BandedSurface.h"
#include "Exception.h"
#include "TCanvas.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {
#if defined(__linux__)
constexpr std::size_t kLargeSurface = std::size_t{4} << 20;

// Large surfaces come straight from the system: fresh anonymous memory is zeroed (zero is white), a
// page costs nothing until it is first written, and pages can be given back one by one. A surface is
// drawn a band at a time as its rows are looked at, so only what is seen is ever resident.
void* AllocateSystemPixels(std::size_t bytes) {
    if (bytes < kLargeSurface)
        return std::calloc(bytes, 1);
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return mapped == MAP_FAILED ? nullptr : mapped;
}

void ReleaseSystemPixels(void* pixels, std::size_t bytes) {
    if (bytes < kLargeSurface) {
        std::free(pixels);
    } else {
        munmap(pixels, bytes);
    }
}

// Gives back the whole pages inside the range; they read as zero when next touched.
void DiscardSystemPixels(void* pixels, std::size_t bytes) {
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(pixels) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(pixels) + bytes) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}
#else
void* AllocateSystemPixels(std::size_t bytes) {
    return std::calloc(bytes, 1);
}
void ReleaseSystemPixels(void* pixels, std::size_t) {
    std::free(pixels);
}
constexpr void (*DiscardSystemPixels)(void*, std::size_t) = nullptr;
#endif

const TBitmap::Allocator kSystemAllocator{&AllocateSystemPixels, &ReleaseSystemPixels, DiscardSystemPixels};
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
    surface_ = std::make_unique<BandedSurface>(pixels_, width, height, pixelAllocator.discard);
}

TBitmap::~TBitmap() {
    canvas_.reset();
    surface_.reset();
    release_(pixels_, bytes_);
}

std::uint8_t* TBitmap::ScanLine(int y) {
    return surface_->WritableRow(y);
}

const std::uint8_t* TBitmap::ScanLine(int y) const {
    return surface_->Row(y);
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
