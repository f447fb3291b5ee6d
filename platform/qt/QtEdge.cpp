#include "QtEdge.h"

#include <QColor>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <cmath>

namespace {
// Fills the logical rectangle [left, right) x [top, bottom) as the device pixels between the nearest
// device pixel boundaries. The painter is in device pixels here.
void FillDevice(QPainter& painter, qreal ratio, int left, int top, int right, int bottom,
                const QColor& color) {
    const auto device = [ratio](int logical) { return static_cast<int>(std::lround(logical * ratio)); };
    painter.fillRect(QRect(QPoint(device(left), device(top)), QPoint(device(right) - 1, device(bottom) - 1)),
                     color);
}
}  // namespace

void DrawEdge(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
    if (rect.isEmpty())
        return;
    const qreal ratio = painter.device()->devicePixelRatioF();
    painter.save();
    // Lines drawn in logical coordinates straddle device pixels at fractional scales and leave half
    // of their width unpainted at 2x; whole device pixels are filled instead.
    painter.scale(1 / ratio, 1 / ratio);
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.right() + 1;
    const int b = rect.bottom() + 1;
    if (topLeft.isValid()) {
        FillDevice(painter, ratio, l, t, r, t + 1, topLeft);
        FillDevice(painter, ratio, l, t, l + 1, b, topLeft);
    }
    if (bottomRight.isValid()) {
        FillDevice(painter, ratio, l, b - 1, r, b, bottomRight);
        FillDevice(painter, ratio, r - 1, t, r, b, bottomRight);
    }
    painter.restore();
}
