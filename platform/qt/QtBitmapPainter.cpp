#include "QtBitmapPainter.h"

#include <QPainter>
#include <array>

#include "TBitmap.h"

namespace {
// Rows converted at a time: the scratch image stays small whatever the size of the exposed area.
constexpr int kStripRows = 32;
}  // namespace

void QtBitmapPainter::Paint(QPainter& painter, const TBitmap& bitmap, QPoint origin, const QRect& exposed) {
    const QRect target = exposed.intersected(QRect(origin, QSize(bitmap.Width(), bitmap.Height())));
    if (target.isEmpty())
        return;
    if (scratch_.width() < target.width())
        scratch_ = QImage(target.width(), kStripRows, QImage::Format_RGB32);

    std::array<QRgb, 256> lut{};
    for (int i = 0; i < bitmap.PaletteSize(); ++i) {
        const TColor c = bitmap.PaletteColor(i);
        lut[static_cast<std::size_t>(i)] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    }
    const int left = target.left() - origin.x();
    for (int stripTop = target.top(); stripTop <= target.bottom(); stripTop += kStripRows) {
        const int rows = std::min(kStripRows, target.bottom() + 1 - stripTop);
        for (int row = 0; row < rows; ++row) {
            const std::uint8_t* src = bitmap.ScanLine(stripTop + row - origin.y()) + left;
            auto* dst = reinterpret_cast<QRgb*>(scratch_.scanLine(row));
            for (int col = 0; col < target.width(); ++col)
                dst[col] = lut[src[col]];
        }
        painter.drawImage(QPoint(target.left(), stripTop), scratch_, QRect(0, 0, target.width(), rows));
    }
}
