#include "QtBitmapPainter.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "TBitmap.h"

namespace {
// Rows converted at a time: the scratch image stays small whatever the size of the exposed area.
constexpr int kStripRows = 32;

// The bitmap's palette as QRgb values: the words TBitmap::PaletteArgb gives with alpha 255.
using Palette = std::array<std::uint32_t, 256>;
static_assert(std::is_same_v<QRgb, std::uint32_t>);

// One row of palette indices to colours. Charts are mostly long runs of one index, so eight pixels are
// compared at once and a uniform run of eight is written as one colour.
void ConvertRow(const std::uint8_t* src, QRgb* dst, int width, const Palette& palette) {
    constexpr std::uint64_t kEveryByte = 0x0101010101010101;
    int col = 0;
    for (; col + 8 <= width; col += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, src + col, sizeof eight);
        if (eight == src[col] * kEveryByte) {
            std::fill_n(dst + col, 8, palette[src[col]]);
        } else {
            for (int i = col; i < col + 8; ++i)
                dst[i] = palette[src[i]];
        }
    }
    for (; col < width; ++col)
        dst[col] = palette[src[col]];
}
}  // namespace

void QtBitmapPainter::Paint(QPainter& painter, const TBitmap& bitmap, QPoint origin, const QRect& exposed) {
    const QRect target = exposed.intersected(QRect(origin, QSize(bitmap.Width(), bitmap.Height())));
    if (target.isEmpty())
        return;
    if (scratch_.width() < target.width())
        scratch_ = QImage(target.width(), kStripRows, QImage::Format_RGB32);

    const Palette palette = bitmap.PaletteArgb(0xFF);
    const int left = target.left() - origin.x();
    const auto stride = static_cast<std::size_t>(bitmap.Stride());
    for (int stripTop = target.top(); stripTop <= target.bottom(); stripTop += kStripRows) {
        const int rows = std::min(kStripRows, target.bottom() + 1 - stripTop);
        for (int row = 0; row < rows;) {
            const TBitmap::LineRun run = bitmap.PeekLines(stripTop + row - origin.y(), rows - row);
            for (int i = 0; i < run.rows; ++i, ++row)
                ConvertRow(run.pixels + static_cast<std::size_t>(i) * stride + left,
                           reinterpret_cast<QRgb*>(scratch_.scanLine(row)), target.width(), palette);
        }
        painter.drawImage(QPoint(target.left(), stripTop), scratch_, QRect(0, 0, target.width(), rows));
    }
}
