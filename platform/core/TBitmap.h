#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "TColor.h"
#include "TPersistent.h"
#include "Types.h"

class BandedSurface;

// A bitmap of palette indices, one byte per pixel, with a palette of up to 256 colours that grows as
// colours are drawn. Index 0 is white, so a new bitmap is white without touching its memory.
class TBitmap : public TPersistent {
public:
    // Raises EOutOfResources when the size is negative, a side is longer than MaxSide, the whole is
    // larger than MaxBytes(), or the pixels cannot be allocated.
    TBitmap(int width, int height);

    // The longest side a bitmap may have, as for a window.
    static constexpr int MaxSide = 16777215;

    // The most memory one bitmap may take. A surface beyond it is refused with a clear message instead
    // of being allowed to take the machine's memory page by page as it is drawn.
    static std::size_t MaxBytes();
    static std::size_t SetMaxBytes(std::size_t bytes);
    ~TBitmap() override;

    String ClassName() const override { return "TBitmap"; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Row y as drawing so far has left it: the first read of a band of rows draws that band (see
    // BandedSurface). A row's address never changes. Rows taken for writing are never given back.
    // A row outside 0..Height() - 1, here and in PeekLine, PeekLines and Pixel, raises
    // EInvalidOperation (and so does a column outside 0..Width() - 1 in Pixel).
    std::uint8_t* ScanLine(int y);
    const std::uint8_t* ScanLine(int y) const;
    // Row y for painting: the same pixels as ScanLine(y), but a band of rows not drawn yet is drawn
    // into a buffer of one band rather than into the bitmap, so that showing rows costs the bitmap
    // no memory. Valid until the next PeekLine, PeekLines, ScanLine or drawing call.
    const std::uint8_t* PeekLine(int y) const;
    // Rows y, y + 1, ... for painting as PeekLine gives them: as many of the `count` asked for (at
    // least one) as lie one after another in memory, the first at `pixels`.
    struct LineRun {
        const std::uint8_t* pixels = nullptr;
        int rows = 0;
    };
    LineRun PeekLines(int y, int count) const;

    int PaletteSize() const { return paletteSize_; }
    TColor PaletteColor(int index) const { return palette_[static_cast<std::size_t>(index)]; }
    // The index of a colour, added to the palette when new. Raises EOutOfResources when it is full.
    std::uint8_t ColorIndex(TColor color);

    TColor Pixel(int x, int y) const;

    // The pixels with the record of what has been drawn on them; canvases draw through it.
    BandedSurface& Surface() { return *surface_; }

    // Reported after each drawing operation with the area it may have changed.
    std::function<void(const TRect&)> OnChange;
    void Changed(const TRect& area);

    // Where pixel memory comes from: `allocate` returns `bytes` of zeroed memory or null, `release`
    // gives it back. `discard`, when there is one, gives back the memory of the whole pages inside part
    // of an allocation, whose contents become unspecified, so that bands of rows not looked at for a
    // while cost no memory. `prepare`, when there is one, makes the memory of a range ready to be
    // written before a band is drawn on it, without changing what it holds: where memory is handed
    // out page by page on first touch, taking a band's pages in one request costs far less than taking
    // them one at a time as the drawing reaches them. The default is the C heap; a platform installs
    // its own at start-up, and fault tests install one that fails. Null `allocate` or `release`
    // restores the default. A bitmap keeps the `release`, `discard` and `prepare` of the allocator that
    // made it. Returns the allocator in use before.
    struct Allocator {
        void* (*allocate)(std::size_t bytes) = nullptr;
        void (*release)(void* pixels, std::size_t bytes) = nullptr;
        void (*discard)(void* pixels, std::size_t bytes) = nullptr;
        void (*prepare)(void* pixels, std::size_t bytes) = nullptr;
    };
    static Allocator SetAllocator(Allocator allocator);

private:
    void CheckRow(int y) const;
    int width_ = 0;
    int height_ = 0;
    std::uint8_t* pixels_ = nullptr;
    std::size_t bytes_ = 0;
    void (*release_)(void*, std::size_t) = nullptr;
    std::array<TColor, 256> palette_{};
    int paletteSize_ = 1;
    std::unique_ptr<BandedSurface> surface_;
};
