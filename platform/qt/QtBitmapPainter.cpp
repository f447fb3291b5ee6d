#include "QtBitmapPainter.h"

#include <QPainter>
#include <array>

#include "TBitmap.h"

void QtBitmapPainter::Paint(QPainter& painter, const TBitmap& bitmap, QPoint origin, const QRect& exposed) {
    const QRect target = exposed.intersected(QRect(origin, QSize(bitmap.Width(), bitmap.Height())));
    if (target.isEmpty()) return;
    if (scratch_.width() < target.width() || scratch_.height() < target.height())
        scratch_ = QImage(std::max(scratch_.width(), target.width()), std::max(scratch_.height(), target.height()),
                          QImage::Format_RGB32);

    std::array<QRgb, 256> lut{};
    for (int i = 0; i < bitmap.PaletteSize(); ++i) {
        const TColor c = bitmap.PaletteColor(i);
        lut[static_cast<std::size_t>(i)] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    }
    const int left = target.left() - origin.x();
    const int top = target.top() - origin.y();
    for (int row = 0; row < target.height(); ++row) {
        const std::uint8_t* src = bitmap.ScanLine(top + row) + left;
        auto* dst = reinterpret_cast<QRgb*>(scratch_.scanLine(row));
        for (int col = 0; col < target.width(); ++col) dst[col] = lut[src[col]];
    }
    painter.drawImage(target.topLeft(), scratch_, QRect(0, 0, target.width(), target.height()));
}
