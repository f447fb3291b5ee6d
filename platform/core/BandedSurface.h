#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "DrawingRecord.h"

// What a surface may ask of the memory under its pixels, page by page; either may be null.
struct PageHooks {
    // Gives back the memory of the whole pages inside a range, whose contents become unspecified.
    void (*discard)(void*, std::size_t) = nullptr;
    // Makes the memory of a range ready to be written, keeping what it holds.
    void (*prepare)(void*, std::size_t) = nullptr;
};

// The pixels of a bitmap, drawn band by band only when they are first read. Drawing operations are
// recorded; a band of rows is drawn (materialised) from the record when a row of it is asked for, so a
// tall bitmap costs memory and time for the rows that are looked at, not for the rows that are drawn.
// Every row reads exactly as if each operation had been drawn on the whole bitmap at once, in order.
//
// The pixel memory is one block of Width x Height bytes, zeroed, that stays in place: a row's address
// never changes. Bands read the longest time ago give their memory back through `discard` (when there
// is one) once the materialised bands exceed the budget, and are drawn again when read again; a band's
// memory is made ready through `prepare` (when there is one) just before it is drawn. A band
// handed out for writing is never given back. When the record grows large beside the pixels it
// stands for, every band is materialised and later operations are drawn at once.
class BandedSurface {
public:
    static constexpr int kBandShift = 6;  // 64 rows a band
    static constexpr int kBandRows = 1 << kBandShift;

    BandedSurface(std::uint8_t* pixels, int width, int height, PageHooks pages = {});

    void Draw(const LineOp& line, int top, int bottom);
    void Draw(const FillOp& fill);
    void DrawText(int y, std::uint8_t ink, std::span<const GlyphPlacement> glyphs);

    // Row y, materialised. A row handed out for writing stays materialised for good, since what is
    // written to it is not in the record.
    const std::uint8_t* Row(int y);
    std::uint8_t* WritableRow(int y);

    // Row y to be read at once, as Row(y) reads, for a painter: a band not materialised is drawn into a
    // buffer of one band instead, so that looking at rows costs neither memory nor fresh pages in the
    // bitmap. Valid until the next PeekRow, Row, WritableRow or drawing call.
    const std::uint8_t* PeekRow(int y);
    // How many rows from y on lie one after another wherever PeekRow gives them: up to the end of
    // y's band.
    int RowsTogether(int y) const { return std::min(height_, ((y >> kBandShift) + 1) << kBandShift) - y; }

    // Bytes of pixel memory in materialised bands.
    std::size_t MaterialisedBytes() const;

    // The memory materialised bands may hold before the least recently read are given back.
    static std::size_t Budget();
    static std::size_t SetBudget(std::size_t bytes);

private:
    enum class State : std::uint8_t { Blank, Materialised, Pinned, Discarded };

    int BandCount() const { return static_cast<int>(states_.size()); }
    RowWindow Window(int firstBand, int lastBand) const;
    bool IsMaterialised(int band) const;
    std::span<std::uint8_t> Bytes(int band) const;
    void Replay(int band);
    void Materialise(int band);
    void MakeRoom();
    void Recorded(int top, int bottom);
    void Flatten();

    std::uint8_t* pixels_;
    int width_;
    int height_;
    PageHooks pages_;
    DrawingRecord record_;
    std::vector<State> states_;
    std::vector<std::uint64_t> lastRead_;
    std::uint64_t clock_ = 0;
    int materialised_ = 0;                  // bands that may be given back (not pinned)
    bool flat_ = false;                     // every band pinned, nothing recorded any more
    std::unique_ptr<std::uint8_t[]> peek_;  // one band drawn for PeekRow, made on its first use
    int peekBand_ = -1;                     // the band peek_ holds, if any
};
