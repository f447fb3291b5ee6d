#pragma once

class QColor;
class QPainter;
class QRect;

// Draws the 3-D edge of `rect`, `depth` pixels deep: `topLeft` along its top and left sides, then
// `bottomRight` along its bottom and right sides (so the bottom-left and top-right corners take
// `bottomRight`). An invalid colour (QColor()) leaves its sides as they are.
// Each logical pixel of the edge is filled as the whole device pixels it covers, so at any scale the
// edge meets what lies inside it without a gap.
void DrawEdge(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight,
              int depth = 1);
