/*
 * Keeps drawing as a record and turns bands of rows into pixels when they are read. A drawing call
 * is added to the record and also drawn at once onto bands that already have pixels; the others
 * get it when a read replays the record. Reads stamp a clock that decides which band is given back
 * when the budget is full, while a band handed out for writing is pinned. Once the record grows
 * too large, all bands get their pixels and later drawing goes straight to them.
 */
#include "BandedSurface.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {
// About four times the chart's visible area at its design size: scrolling back a few pages finds
// its rows still there.
std::size_t budget = std::size_t{2} << 20;
}  // namespace

std::size_t BandedSurface::Budget() {
    return budget;
}

// One budget serves all surfaces, but each counts only its own bands against it. A lower value
// takes effect at the next materialisation, and the old value is returned so that it can be
// restored.
std::size_t BandedSurface::SetBudget(std::size_t bytes) {
    return std::exchange(budget, bytes);
}

BandedSurface::BandedSurface(std::uint8_t* pixels, int width, int height, PageHooks pages)
    : pixels_(pixels),
      width_(width),
      height_(height),
      pages_(pages),
      record_(width, height, kBandShift),
      states_(static_cast<std::size_t>((height + kBandRows - 1) >> kBandShift), State::Blank),
      lastRead_(states_.size(), 0) {}

// Pixels addresses the window's first row, not the bitmap's, and the last band is cut off at the
// bitmap's height.
RowWindow BandedSurface::Window(int firstBand, int lastBand) const {
    const int top = firstBand << kBandShift;
    return {pixels_ + static_cast<std::size_t>(top) * static_cast<std::size_t>(width_), width_, height_, top,
            std::min(height_, (lastBand + 1) << kBandShift)};
}

void BandedSurface::Draw(const LineOp& line, int top, int bottom) {
    // The peeked copy lacks this operation, so the next peek has to replay its band.
    peekBand_ = -1;
    if (flat_) {
        rasterizer::DrawLine(Window(0, BandCount() - 1), line);
        return;
    }
    record_.Add(line, top, bottom);
    Recorded(top, bottom);
}

void BandedSurface::Draw(const FillOp& fill) {
    peekBand_ = -1;
    if (flat_) {
        rasterizer::Fill(Window(0, BandCount() - 1), fill);
        return;
    }
    record_.Add(fill);
    Recorded(fill.rect.Top, fill.rect.Bottom);
}

void BandedSurface::DrawText(int y, std::uint8_t ink, std::span<const GlyphPlacement> glyphs) {
    peekBand_ = -1;
    if (flat_) {
        const RowWindow all = Window(0, BandCount() - 1);
        for (const GlyphPlacement& placement : glyphs)
            rasterizer::DrawGlyph(all, placement.Glyph(), placement.x, y, ink);
        return;
    }
    const TRect rows = record_.AddText(y, ink, glyphs);
    if (!rows.IsEmpty())
        Recorded(rows.Top, rows.Bottom);
}

// The operation just recorded also goes at once onto the bands already materialised, a run of
// neighbouring bands at a time.
void BandedSurface::Recorded(int top, int bottom) {
    // bottom is exclusive: a drawing that ends on a band's edge leaves the next band alone.
    const int last = (bottom - 1) >> kBandShift;
    for (int band = top >> kBandShift; band <= last; ++band) {
        if (!IsMaterialised(band))
            continue;
        int end = band;
        while (end < last && IsMaterialised(end + 1))
            ++end;
        record_.DrawLast(Window(band, end));
        band = end;
    }
    // A record that outgrows a fair share of the pixels it stands for is not worth keeping.
    const std::size_t pixelBytes = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    // At 831 x 15000 an eighth of the pixels is 1558125 bytes; below 2 MiB of pixels the 256 KiB
    // minimum applies, and kMaxBytes caps both.
    if (record_.Bytes() >
        std::min(std::max<std::size_t>(pixelBytes / 8, std::size_t{256} << 10), DrawingRecord::kMaxBytes))
        Flatten();
}

// The rows may be discarded when another band is materialised, so the pointer must not be kept
// across such reads.
const std::uint8_t* BandedSurface::Row(int y) {
    const int band = y >> kBandShift;
    if (!IsMaterialised(band))
        Materialise(band);
    lastRead_[static_cast<std::size_t>(band)] = ++clock_;
    return pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
}

// Peeking at a band without pixels normally uses no budget and evicts nothing: the band goes into
// one buffer, which the next such band overwrites.
const std::uint8_t* BandedSurface::PeekRow(int y) {
    const int band = y >> kBandShift;
    if (IsMaterialised(band))
        return Row(y);
    if (band != peekBand_) {
        const std::size_t bandBytes = static_cast<std::size_t>(kBandRows) * static_cast<std::size_t>(width_);
        if (peek_ == nullptr) {
            // Without room for the buffer, the band is drawn into the bitmap itself instead.
            peek_.reset(new (std::nothrow) std::uint8_t[bandBytes]);
            if (peek_ == nullptr)
                return Row(y);
        }
        RowWindow window = Window(band, band);
        window.Pixels = peek_.get();
        // The buffer is uninitialised or holds another band, and a replay draws only what was
        // recorded, so it is cleared first.
        std::fill_n(window.Pixels, static_cast<std::size_t>(window.Bottom - window.Top) * width_,
                    std::uint8_t{0});
        record_.Replay(band, window);
        peekBand_ = band;
    }
    return peek_.get() +
           static_cast<std::size_t>(y - (band << kBandShift)) * static_cast<std::size_t>(width_);
}

std::uint8_t* BandedSurface::WritableRow(int y) {
    const std::uint8_t* row = Row(y);
    State& state = states_[static_cast<std::size_t>(y >> kBandShift)];
    // The caller's writes are not in the record, so discarding this band would lose them. Pinning
    // hides it from MakeRoom and takes it out of the count, once only.
    if (state == State::Materialised) {
        state = State::Pinned;
        --materialised_;
    }
    return pixels_ + (row - pixels_);
}

bool BandedSurface::IsMaterialised(int band) const {
    const State state = states_[static_cast<std::size_t>(band)];
    return state == State::Materialised || state == State::Pinned;
}

std::span<std::uint8_t> BandedSurface::Bytes(int band) const {
    const RowWindow window = Window(band, band);
    return {pixels_ + static_cast<std::size_t>(window.Top) * static_cast<std::size_t>(width_),
            static_cast<std::size_t>(window.Bottom - window.Top) * static_cast<std::size_t>(width_)};
}

// Draws a band from the record onto blank memory: fresh memory is zero (white) already.
void BandedSurface::Replay(int band) {
    const std::span<std::uint8_t> bytes = Bytes(band);
    if (pages_.prepare != nullptr)
        pages_.prepare(bytes.data(), bytes.size());
    // The discard hook is not relied on to leave zeroes behind.
    if (states_[static_cast<std::size_t>(band)] == State::Discarded)
        std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
    record_.Replay(band, Window(band, band));
}

void BandedSurface::Materialise(int band) {
    // Room is made before the new band is counted, so it cannot be the one given back.
    MakeRoom();
    Replay(band);
    states_[static_cast<std::size_t>(band)] = State::Materialised;
    ++materialised_;
}

// Gives back the bands read the longest time ago until one more fits in the budget.
void BandedSurface::MakeRoom() {
    // Without a discard hook bands stay once materialised, and the budget has no effect.
    if (pages_.discard == nullptr)
        return;
    const std::size_t bandBytes = static_cast<std::size_t>(kBandRows) * static_cast<std::size_t>(width_);
    // The count covers only unpinned bands, so while it is positive the search below finds one. At
    // zero the loop ends even if a single band exceeds the budget.
    while (materialised_ > 0 && static_cast<std::size_t>(materialised_ + 1) * bandBytes > budget) {
        int oldest = -1;
        for (int band = 0; band < BandCount(); ++band)
            if (states_[static_cast<std::size_t>(band)] == State::Materialised &&
                (oldest < 0 ||
                 lastRead_[static_cast<std::size_t>(band)] < lastRead_[static_cast<std::size_t>(oldest)]))
                oldest = band;
        const std::span<std::uint8_t> bytes = Bytes(oldest);
        pages_.discard(bytes.data(), bytes.size());
        states_[static_cast<std::size_t>(oldest)] = State::Discarded;
        --materialised_;
    }
}

// Bands without pixels are replayed before the record is cleared, as it is their only source. This
// bypasses MakeRoom, so the surface may exceed the budget from then on.
void BandedSurface::Flatten() {
    for (int band = 0; band < BandCount(); ++band) {
        if (!IsMaterialised(band))
            Replay(band);
        states_[static_cast<std::size_t>(band)] = State::Pinned;
    }
    materialised_ = 0;
    flat_ = true;
    record_.Clear();
}

// Pinned bands count here too, unlike in materialised_, so the sum can be above the budget.
std::size_t BandedSurface::MaterialisedBytes() const {
    std::size_t bytes = 0;
    for (int band = 0; band < BandCount(); ++band)
        if (IsMaterialised(band))
            bytes += Bytes(band).size();
    return bytes;
}
