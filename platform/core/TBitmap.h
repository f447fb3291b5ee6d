#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "RasterOp.h"
#include "TColor.h"
#include "TPersistent.h"
#include "Types.h"

class DrawingRecord;
struct RowWindow;

// A bitmap of palette indices, one byte per pixel, with a palette of up to 256 colours that grows as
// colours are drawn. Index 0 is white, so a new bitmap is white without touching its memory. Rows lie
// Stride() bytes apart, the width rounded up to a multiple of 4, as the rows of a Windows DIB do.
//
// Drawing is recorded rather than done (DrawingRecord): a program that draws a tall picture once and
// then only shows it pays for the rows it shows, not for every row it drew. Painting peeks at rows,
// and a band of rows is drawn from the record into one buffer of a band, reused. The first ScanLine or
// Pixel draws the whole record into the bitmap's memory and drops it; from then on every drawing call
// is done at once. So it is too once the record grows large beside the pixels it stands for.
class TBitmap : public TPersistent {
public:
    // Raises EOutOfResources when the size is negative, a side is longer than MaxSide, the pixels would
    // take more than the limit SetMaxBytes sets, or they cannot be allocated.
    TBitmap(int width, int height);

    // The longest side a bitmap may have, as for a window.
    static constexpr int MaxSide = 16777215;

    // Sets the most memory one bitmap may take (1 GiB unless set) and returns the limit before. A
    // surface beyond it is refused with a clear message instead of being allowed to take the machine's
    // memory page by page as it is drawn.
    static std::size_t SetMaxBytes(std::size_t bytes);
    ~TBitmap() override;

    String ClassName() const override { return "TBitmap"; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Bytes from the start of one row to the start of the next, a multiple of 4. The bytes past
    // Width() in a row are never drawn on and stay zero.
    int Stride() const { return stride_; }

    // Row y, with everything drawn so far on it: the first call draws the whole record. A row's
    // address never changes. A row outside 0..Height() - 1, here and in PeekLine, PeekLines and Pixel,
    // raises EInvalidOperation (and so does a column outside 0..Width() - 1 in Pixel).
    std::uint8_t* ScanLine(int y);
    const std::uint8_t* ScanLine(int y) const;
    // Row y for painting: the same pixels as ScanLine(y), but while the bitmap is only recorded, the
    // row's band is drawn into a buffer of one band rather than into the bitmap, so that showing rows
    // costs the bitmap no memory. Valid until the next PeekLine, PeekLines, ScanLine, Pixel or drawing
    // call.
    const std::uint8_t* PeekLine(int y) const;
    // Rows y, y + 1, ... for painting as PeekLine gives them: as many of the `count` asked for (at
    // least one) as lie in one piece of memory, Stride() bytes apart, the first at `pixels`. While the
    // bitmap is only recorded, that is up to the end of y's band of rows.
    struct LineRun {
        const std::uint8_t* pixels = nullptr;
        int rows = 0;
    };
    LineRun PeekLines(int y, int count) const;

    // Bytes of the bitmap's memory drawn on: none while it is only recorded, all of it afterwards.
    std::size_t MaterialisedBytes() const;

    int PaletteSize() const { return paletteSize_; }
    TColor PaletteColor(int index) const { return palette_[static_cast<std::size_t>(index)]; }
    // The index of a colour, added to the palette when new. Raises EOutOfResources when it is full.
    std::uint8_t ColorIndex(TColor color);
    // The palette as 32-bit words 0xAARRGGBB, `alpha` in the top byte of each and the entries past
    // PaletteSize() zero: with alpha 255 these are Qt's QRgb values, and with alpha 0 a Windows DIB
    // colour table (an RGBQUAD is such a word in little-endian memory).
    std::array<std::uint32_t, 256> PaletteArgb(std::uint8_t alpha) const;

    TColor Pixel(int x, int y) const;

    // Drawing operations, for canvases: a line over rows [top, bottom), a fill, a text's glyphs with
    // their text cells from (x, y) on, each an advance after the one before. Each is clipped to the
    // bitmap.
    void Draw(const LineOp& line, int top, int bottom);
    void Draw(const FillOp& fill);
    void DrawText(int x, int y, std::uint8_t ink, std::span<const GlyphHandle> glyphs);

    // Reported after each drawing operation with the area it may have changed.
    std::function<void(const TRect&)> OnChange;
    void Changed(const TRect& area);

    // Where pixel memory comes from: `allocate` returns `bytes` of zeroed memory or null, `release`
    // gives it back. The default is the C heap; fault tests install one that fails. Null `allocate` or
    // `release` restores the default. A bitmap keeps the `release` of the allocator that made it.
    // Returns the allocator in use before.
    struct Allocator {
        void* (*allocate)(std::size_t bytes) = nullptr;
        void (*release)(void* pixels, std::size_t bytes) = nullptr;
    };
    static Allocator SetAllocator(Allocator allocator);

private:
    void CheckRow(int y) const;
    RowWindow Rows(std::uint8_t* pixels, int top, int bottom) const;
    std::uint8_t* Row(int y) const;
    void DrawRecord() const;
    void Recorded();
    bool PeekBand(int band) const;

    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::uint8_t* pixels_ = nullptr;
    std::size_t bytes_ = 0;
    void (*release_)(void*, std::size_t) = nullptr;
    std::array<TColor, 256> palette_{};
    int paletteSize_ = 1;
    // What has been drawn, until the first row is read: then null, and the pixels hold it all. Rows
    // read through const functions draw it too, hence mutable, as are the peeked band's buffer and
    // number.
    mutable std::unique_ptr<DrawingRecord> record_;
    mutable std::unique_ptr<std::uint8_t[]> peek_;
    mutable int peekBand_ = -1;
};
