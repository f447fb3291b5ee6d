#pragma once

#include "QtControlWidget.h"

class QPainter;
class QScrollBar;
class TScrollBox;

// A scroll box: a sunken border around a viewport that shows the content at the box's position, and
// a vertical scroll bar. The box's position lives in the control; dragging or clicking the bar asks
// the control to move, and the control's moves scroll the viewport, which repaints only what shows
// up new. While the box has the focus its border's inner edge is a dotted focus frame.
class QtScrollBoxWidget : public QtControlWidget {
public:
    explicit QtScrollBoxWidget(TScrollBox& box, QWidget* parent);

    QWidget* ClientWidget() override { return viewport_; }
    void UpdateState() override;
    void UpdateLayout() override;
    void ScrollContents(int dx, int dy) override;
    QScrollBar* ScrollBar() const { return scrollBar_; }
    // The one part is the scroll bar.
    QRect AccessiblePartRect(int part) const override;
    QWidget* AccessiblePartWidget(int part) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Viewport;

    // The dotted focus ring over the border's pixels `from` to `to` in from the window's outside.
    void PaintFocusFrame(QPainter& painter, int from, int to);

    TScrollBox& box_;
    QWidget* viewport_;
    // Made in the constructor's body: while it is being made, Qt may ask which part it draws
    // (AccessiblePartWidget), and the answer must be none yet.
    QScrollBar* scrollBar_ = nullptr;
    bool syncing_ = false;
};
