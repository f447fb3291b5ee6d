#pragma once

#include <QImage>

class QPainter;
class QRect;
class TBitmap;

// Paints part of a palette bitmap. The exposed rectangle alone is converted, through the palette, a
// strip of rows at a time into a small scratch image that is kept between frames, so a repaint
// allocates nothing once the scratch image is as wide as the area painted.
class QtBitmapPainter {
public:
    // Paints the bitmap with its top-left at `origin`, limited to `exposed` (both in painter coordinates).
    void Paint(QPainter& painter, const TBitmap& bitmap, QPoint origin, const QRect& exposed);

private:
    QImage scratch_;
};
