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

void DrawEdge(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight,
              int depth) {
    if (rect.isEmpty() || depth <= 0)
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
        FillDevice(painter, ratio, l, t, r, t + depth, topLeft);
        FillDevice(painter, ratio, l, t, l + depth, b, topLeft);
    }
    if (bottomRight.isValid()) {
        FillDevice(painter, ratio, l, b - depth, r, b, bottomRight);
        FillDevice(painter, ratio, r - depth, t, r, b, bottomRight);
    }
    painter.restore();
}
