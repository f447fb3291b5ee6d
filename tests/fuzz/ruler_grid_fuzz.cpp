// Any surface size: the drawing program issues its operations in the order the rules give, and the
// replay onto a bitmap of that size draws them or fails with EOutOfResources. No undefined behaviour,
// no runaway allocation.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <variant>
#include <vector>

#include "Exception.h"
#include "FakeTextRasterizer.h"
#include "RulerGridReplay.h"
#include "TBitmap.h"
#include "TCanvas.h"
#include "ruler_grid.h"

namespace {
// Checks the stream against the rules as it goes: guides first, then rows top to bottom.
struct OrderCheck {
    int width;
    int height;
    long long count = 0;
    long long rows = 0;
    long long nextRowY = 0;

    void Fail() const { std::abort(); }
    void operator()(const ruler_grid::SetPenColor&) { ++count; }
    void operator()(const ruler_grid::SetPenDotted&) { ++count; }
    void operator()(const ruler_grid::Line& line) {
        ++count;
        if (count <= 9) {
            const int x = ruler_grid::kFirstGuideX + ruler_grid::kGuideSpacing * static_cast<int>(count - 3);
            if (line.x1 != x || line.x2 != x || line.y1 != 0 || line.y2 != height)
                Fail();
            return;
        }
        if (line.y1 != nextRowY || line.y2 != nextRowY || line.x1 != 0 || nextRowY >= height)
            Fail();
        const bool labelled = rows % ruler_grid::kLabelPeriod == 0;
        if (line.x2 != (labelled ? width : ruler_grid::kTickLength))
            Fail();
        ++rows;
        nextRowY += ruler_grid::kRowStep;
    }
    void operator()(const ruler_grid::Label& label) {
        ++count;
        const long long y = nextRowY - ruler_grid::kRowStep;
        if (label.text != std::to_string(y) || label.y != (y == 0 ? 0 : y - ruler_grid::kLabelLift))
            Fail();
    }
};

int Read(const std::uint8_t* data) {
    std::int32_t value;
    std::memcpy(&value, data, sizeof value);
    return value;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8)
        return 0;
    const int width = Read(data);
    const int height = Read(data + 4);

    // The drawing program alone, for heights whose stream is short enough to walk here.
    if (height < 2'000'000) {
        OrderCheck check{width, height};
        ruler_grid::Draw(width, height, check);
        const long long expectedRows = height > 0 ? (static_cast<long long>(height) + 9) / 10 : 0;
        if (check.rows != expectedRows)
            std::abort();
    }

    // Its replay, as the main window does it. Bitmaps are capped low here to keep runs quick.
    static const std::size_t previousCap = TBitmap::SetMaxBytes(std::size_t{64} << 20);
    (void)previousCap;
    FakeTextRasterizer text;
    try {
        TBitmap bitmap(width, height);
        TCanvas canvas(bitmap, text);
        DrawRulerGrid(&canvas, width, height);
        // Up to 64 rows spread over the bitmap, peeked from the bottom up as painting does, each band
        // drawn from the record; then read, which draws the whole record into the bitmap. A peeked row
        // must read the same.
        const TBitmap& drawn = bitmap;
        const int step = std::max(1, height / 64);
        std::vector<std::uint8_t> peeked;
        for (int y = height - 1; y >= 0; y -= step) {
            const std::uint8_t* row = drawn.PeekLine(y);
            peeked.insert(peeked.end(), row, row + width);
        }
        auto next = peeked.begin();
        for (int y = height - 1; y >= 0; y -= step, next += width) {
            const std::uint8_t* row = drawn.ScanLine(y);
            if (!std::equal(row, row + width, next))
                std::abort();
        }
    } catch (const EOutOfResources&) {
    }
    return 0;
}
