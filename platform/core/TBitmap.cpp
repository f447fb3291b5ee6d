#include "TBitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "BandedSurface.h"
#include "Exception.h"

namespace {
// The portable default: zeroed heap memory, and zero is white. A platform with a better source of
// large zeroed memory installs its own allocator at start-up.
void* AllocateHeapPixels(std::size_t bytes) {
    return std::calloc(bytes, 1);
}

void ReleaseHeapPixels(void* pixels, std::size_t) {
    std::free(pixels);
}

const TBitmap::Allocator kHeapAllocator{&AllocateHeapPixels, &ReleaseHeapPixels};
TBitmap::Allocator pixelAllocator = kHeapAllocator;
std::size_t maxBytes = std::size_t{1} << 30;

String SizeText(int width, int height) {
    return IntToStr(width) + " x " + IntToStr(height);
}
}  // namespace

TBitmap::Allocator TBitmap::SetAllocator(Allocator allocator) {
    const Allocator previous = pixelAllocator;
    pixelAllocator =
        allocator.allocate != nullptr && allocator.release != nullptr ? allocator : kHeapAllocator;
    return previous;
}

std::size_t TBitmap::MaxBytes() {
    return maxBytes;
}

std::size_t TBitmap::SetMaxBytes(std::size_t bytes) {
    return std::exchange(maxBytes, bytes);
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
    try {
        surface_ = std::make_unique<BandedSurface>(pixels_, width, height,
                                                   PageHooks{pixelAllocator.discard, pixelAllocator.prepare});
    } catch (...) {
        // No destructor runs for a bitmap whose constructor fails: the pixels go back here.
        release_(pixels_, bytes_);
        throw;
    }
}

TBitmap::~TBitmap() {
    surface_.reset();
    release_(pixels_, bytes_);
}

void TBitmap::CheckRow(int y) const {
    if (y < 0 || y >= height_)
        throw EInvalidOperation("Row " + IntToStr(y) + " is outside the bitmap, whose height is " +
                                IntToStr(height_) + " pixels");
}

std::uint8_t* TBitmap::ScanLine(int y) {
    CheckRow(y);
    return surface_->WritableRow(y);
}

const std::uint8_t* TBitmap::ScanLine(int y) const {
    CheckRow(y);
    return surface_->Row(y);
}

const std::uint8_t* TBitmap::PeekLine(int y) const {
    CheckRow(y);
    return surface_->PeekRow(y);
}

TBitmap::LineRun TBitmap::PeekLines(int y, int count) const {
    CheckRow(y);
    return {surface_->PeekRow(y), std::clamp(std::min(count, surface_->RowsTogether(y)), 1, height_ - y)};
}

TColor TBitmap::Pixel(int x, int y) const {
    if (x < 0 || x >= width_)
        throw EInvalidOperation("Column " + IntToStr(x) + " is outside the bitmap, whose width is " +
                                IntToStr(width_) + " pixels");
    return palette_[ScanLine(y)[x]];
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

void TBitmap::Changed(const TRect& area) {
    if (OnChange)
        OnChange(area);
}
