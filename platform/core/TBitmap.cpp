/*
 * Holds a bitmap of one palette index per pixel and puts off drawing it. While record_ exists,
 * Draw and DrawText only add operations to it and pixels_ stays blank; PeekLine and PeekLines
 * render a single band into peek_ for a reader. ScanLine, Pixel, a record grown too large or a
 * failed peek allocation lead to DrawRecord, which replays everything into pixels_ and drops the
 * record. From then on drawing goes straight to the pixels through the rasterizer. ColorIndex
 * hands out the indices, and PaletteArgb turns them into colour words.
 */
#include "TBitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#include "DrawingRecord.h"
#include "Exception.h"
#include "ITextRasterizer.h"
#include "Rasterizer.h"

namespace {
// The portable default: zeroed heap memory, and zero is white. For a large bitmap the C library maps
// fresh pages, which cost nothing until they are written, and a bitmap that is only shown never writes
// them.
void* AllocateHeapPixels(std::size_t bytes) {
    return std::calloc(bytes, 1);
}

void ReleaseHeapPixels(void* pixels, std::size_t) {
    std::free(pixels);
}

const TBitmap::Allocator kHeapAllocator{&AllocateHeapPixels, &ReleaseHeapPixels};
// The constructor does not clear what this allocator returns, so a replacement must hand out
// zeroed memory too.
TBitmap::Allocator pixelAllocator = kHeapAllocator;
std::size_t maxBytes = std::size_t{1} << 30;

constexpr int kBandShift = DrawingRecord::kBandShift;
constexpr int kBandRows = DrawingRecord::kBandRows;

String SizeText(int width, int height) {
    return IntToStr(width) + " x " + IntToStr(height);
}
}  // namespace

// Affects only bitmaps created later, since each keeps the release function it was made with. If
// either function is null, both fall back to the heap pair, so the two always match.
TBitmap::Allocator TBitmap::SetAllocator(Allocator allocator) {
    const Allocator previous = pixelAllocator;
    pixelAllocator =
        allocator.allocate != nullptr && allocator.release != nullptr ? allocator : kHeapAllocator;
    return previous;
}

std::size_t TBitmap::SetMaxBytes(std::size_t bytes) {
    return std::exchange(maxBytes, bytes);
}

TBitmap::TBitmap(int width, int height) {
    // Negative sides are refused first: converted to std::size_t below, they would become huge.
    if (width < 0 || height < 0)
        throw EOutOfResources("Cannot create a bitmap of " + SizeText(width, height) + " pixels");
    if (width > MaxSide || height > MaxSide)
        throw EOutOfResources("Cannot create a bitmap of " + SizeText(width, height) +
                              " pixels: a side may be at most " + IntToStr(MaxSide) + " pixels");
    // Rounds a row up to a multiple of four bytes: width 5 gives 8 / 4 * 4 = 8, and width 8 gives
    // 11 / 4 * 4 = 8.
    const int stride = (width + 3) / 4 * 4;
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    if (bytes > maxBytes)
        throw EOutOfResources("Cannot create a bitmap of " + SizeText(width, height) +
                              " pixels: it would need " + IntToStr(static_cast<long long>(bytes >> 20)) +
                              " MB, more than the " + IntToStr(static_cast<long long>(maxBytes >> 20)) +
                              " MB a bitmap may use");
    width_ = width;
    height_ = height;
    stride_ = stride;
    palette_[0] = clWhite;
    // An empty bitmap still asks for one byte, because an allocator may answer a request for none
    // with null, which the check below takes as running out of memory.
    bytes_ = std::max<std::size_t>(1, bytes);
    pixels_ = static_cast<std::uint8_t*>(pixelAllocator.allocate(bytes_));
    if (pixels_ == nullptr)
        throw EOutOfResources("Out of memory: cannot create a bitmap of " + SizeText(width, height) +
                              " pixels");
    release_ = pixelAllocator.release;
    try {
        record_ = std::make_unique<DrawingRecord>(width, height);
    } catch (...) {
        // No destructor runs for a bitmap whose constructor fails: the pixels go back here.
        release_(pixels_, bytes_);
        throw;
    }
}

TBitmap::~TBitmap() {
    release_(pixels_, bytes_);
}

void TBitmap::CheckRow(int y) const {
    if (y < 0 || y >= height_)
        throw EInvalidOperation("Row " + IntToStr(y) + " is outside the bitmap, whose height is " +
                                IntToStr(height_) + " pixels");
}

RowWindow TBitmap::Rows(std::uint8_t* pixels, int top, int bottom) const {
    return {pixels, width_, stride_, height_, top, bottom};
}

// Does not check y: callers run CheckRow first.
std::uint8_t* TBitmap::Row(int y) const {
    return pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_);
}

// The bitmap's memory is still blank (zero, white) when the record is drawn into it.
void TBitmap::DrawRecord() const {
    if (record_ == nullptr)
        return;
    record_->ReplayAll(Rows(pixels_, 0, height_));
    // A null record_ tells the other methods to use pixels_ directly. The peek buffer is read only
    // while a record exists, so it can go too.
    record_.reset();
    peek_.reset();
    peekBand_ = -1;
}

std::uint8_t* TBitmap::ScanLine(int y) {
    CheckRow(y);
    DrawRecord();
    return Row(y);
}

// Reading through this overload also ends recording and fills the pixel memory, which PeekLine
// normally avoids.
const std::uint8_t* TBitmap::ScanLine(int y) const {
    CheckRow(y);
    DrawRecord();
    return Row(y);
}

const std::uint8_t* TBitmap::PeekLine(int y) const {
    return PeekLines(y, 1).pixels;
}

// Returns at least one row, and no more than lie together in memory: up to the end of the bitmap,
// or of the band when it comes from the record. Rows in the peek buffer last only until another
// band is peeked or the record is drawn.
TBitmap::LineRun TBitmap::PeekLines(int y, int count) const {
    CheckRow(y);
    const int band = y >> kBandShift;
    // A false answer from PeekBand means the record has just been drawn, so the row is now in
    // pixels_.
    if (record_ == nullptr || !PeekBand(band))
        return {Row(y), std::clamp(count, 1, height_ - y)};
    const int bandTop = band << kBandShift;
    return {peek_.get() + static_cast<std::size_t>(y - bandTop) * static_cast<std::size_t>(stride_),
            std::clamp(count, 1, std::min(height_, bandTop + kBandRows) - y)};
}

// Draws `band` into the peek buffer unless it holds it already. Without memory for the buffer, the
// record is drawn into the bitmap instead, and the answer is false.
bool TBitmap::PeekBand(int band) const {
    if (band == peekBand_)
        return true;
    const std::size_t bandBytes = static_cast<std::size_t>(kBandRows) * static_cast<std::size_t>(stride_);
    if (peek_ == nullptr) {
        peek_.reset(new (std::nothrow) std::uint8_t[bandBytes]);
        if (peek_ == nullptr) {
            DrawRecord();
            return false;
        }
    }
    const int top = band << kBandShift;
    const RowWindow window = Rows(peek_.get(), top, std::min(height_, top + kBandRows));
    // The buffer is uninitialised at first and later holds another band, while the operations
    // expect a blank background.
    std::fill_n(window.Pixels,
                static_cast<std::size_t>(window.Bottom - top) * static_cast<std::size_t>(stride_),
                std::uint8_t{0});
    record_->Replay(band, window);
    peekBand_ = band;
    return true;
}

std::size_t TBitmap::MaterialisedBytes() const {
    // While a record exists the pixel memory has not been written and counts as nothing; the peek
    // buffer is not included.
    return record_ == nullptr ? static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_) : 0;
}

// The row bounds serve only the record; a direct draw passes the whole bitmap and leaves clipping
// to DrawLine.
void TBitmap::Draw(const LineOp& line, int top, int bottom) {
    // The buffered band may lack this operation, so its number is forgotten; the buffer itself is
    // kept for reuse.
    peekBand_ = -1;
    if (record_ == nullptr) {
        rasterizer::DrawLine(Rows(pixels_, 0, height_), line);
        return;
    }
    record_->Add(line, top, bottom);
    Recorded();
}

void TBitmap::Draw(const FillOp& fill) {
    peekBand_ = -1;
    if (record_ == nullptr) {
        rasterizer::Fill(Rows(pixels_, 0, height_), fill);
        return;
    }
    record_->Add(fill);
    Recorded();
}

void TBitmap::DrawText(int x, int y, std::uint8_t ink, std::span<const GlyphHandle> glyphs) {
    peekBand_ = -1;
    if (record_ == nullptr) {
        const RowWindow all = Rows(pixels_, 0, height_);
        // Held in 64 bits so that a long text does not overflow it. From x = 10 with advances 6
        // and 7, the cells start at 10, 16 and 23.
        long long cell = x;
        for (const GlyphHandle glyph : glyphs) {
            rasterizer::DrawGlyph(all, **glyph, cell, y, ink);
            cell += (*glyph)->Advance;
        }
        return;
    }
    record_->AddText(x, y, ink, glyphs);
    Recorded();
}

// A record that outgrows a fair share of the pixels it stands for is not worth keeping: the pixels
// take its place. The share is at least 256 KiB, so that a small bitmap keeps a useful record, and at
// most 1 GiB, which keeps operation numbers within 32 bits.
void TBitmap::Recorded() {
    const std::size_t pixelBytes = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_);
    // For 1000 x 1000 pixels an eighth is 125000 bytes, raised to 262144; for 4096 x 4096 it is
    // 2097152 and is used as it is.
    if (record_->Bytes() > std::clamp(pixelBytes / 8, std::size_t{256} << 10, std::size_t{1} << 30))
        DrawRecord();
}

TColor TBitmap::Pixel(int x, int y) const {
    if (x < 0 || x >= width_)
        throw EInvalidOperation("Column " + IntToStr(x) + " is outside the bitmap, whose width is " +
                                IntToStr(width_) + " pixels");
    // ScanLine checks y and draws the record, so reading a single pixel ends recording.
    return palette_[ScanLine(y)[x]];
}

std::uint8_t TBitmap::ColorIndex(TColor color) {
    // Colours are compared after conversion, so two values that resolve to the same RGB share one
    // entry.
    const TColor rgb = ColorToRGB(color);
    for (int i = 0; i < paletteSize_; ++i)
        if (palette_[static_cast<std::size_t>(i)] == rgb)
            return static_cast<std::uint8_t>(i);
    if (paletteSize_ == static_cast<int>(palette_.size()))
        throw EOutOfResources("The bitmap's palette is full: it holds at most 256 colours");
    palette_[static_cast<std::size_t>(paletteSize_)] = rgb;
    return static_cast<std::uint8_t>(paletteSize_++);
}

std::array<std::uint32_t, 256> TBitmap::PaletteArgb(std::uint8_t alpha) const {
    std::array<std::uint32_t, 256> words{};
    for (int i = 0; i < paletteSize_; ++i) {
        const TColor c = palette_[static_cast<std::size_t>(i)];
        // Pure red with alpha 255 gives 0xFFFF0000. Entries past paletteSize_ stay zero.
        words[static_cast<std::size_t>(i)] =
            static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(GetRValue(c)) << 16 |
            static_cast<std::uint32_t>(GetGValue(c)) << 8 | static_cast<std::uint32_t>(GetBValue(c));
    }
    return words;
}

// Draw and DrawText do not call this themselves.
void TBitmap::Changed(const TRect& area) {
    if (OnChange)
        OnChange(area);
}
