#include "TBitmap.h"

#include "Exception.h"
#include "TCanvas.h"

namespace {
TBitmap::Allocator allocatePixels = &std::calloc;

String SizeText(int width, int height) { return IntToStr(width) + " x " + IntToStr(height); }
}  // namespace

TBitmap::Allocator TBitmap::SetAllocator(Allocator allocator) {
    Allocator previous = allocatePixels;
    allocatePixels = allocator != nullptr ? allocator : &std::calloc;
    return previous;
}

TBitmap::TBitmap(int width, int height) {
    if (width < 0 || height < 0)
        throw EOutOfResources("Cannot create a bitmap of " + SizeText(width, height) + " pixels");
    width_ = width;
    height_ = height;
    palette_[0] = clWhite;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Calloc'd memory arrives zeroed from the system, so a large white bitmap costs no clearing pass.
    pixels_.reset(static_cast<std::uint8_t*>(allocatePixels(count == 0 ? 1 : count, 1)));
    if (!pixels_)
        throw EOutOfResources("Out of memory: cannot create a bitmap of " + SizeText(width, height) + " pixels");
}

TBitmap::~TBitmap() = default;

std::uint8_t TBitmap::ColorIndex(TColor color) {
    const TColor rgb = ColorToRGB(color);
    for (int i = 0; i < paletteSize_; ++i)
        if (palette_[static_cast<std::size_t>(i)] == rgb) return static_cast<std::uint8_t>(i);
    if (paletteSize_ == static_cast<int>(palette_.size()))
        throw EOutOfResources("The bitmap's palette is full: it holds at most 256 colours");
    palette_[static_cast<std::size_t>(paletteSize_)] = rgb;
    return static_cast<std::uint8_t>(paletteSize_++);
}

TCanvas* TBitmap::Canvas() {
    if (!canvas_) canvas_ = std::make_unique<TCanvas>(*this);
    return canvas_.get();
}

void TBitmap::Changed(const TRect& area) {
    if (OnChange) OnChange(area);
}
