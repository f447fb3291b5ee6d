#include "QtScrollBoxWidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "CallCore.h"
#include "IBackend.h"
#include "QtConvert.h"
#include "QtEdge.h"
#include "TScrollBox.h"

// The client area: paints the box's graphic children at the scrolled position.
class QtScrollBoxWidget::Viewport : public QWidget {
public:
    Viewport(QtScrollBoxWidget& owner) : QWidget(&owner), owner_(owner) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override { owner_.PaintClient(*this, *event); }

private:
    QtScrollBoxWidget& owner_;
};

QtScrollBoxWidget::QtScrollBoxWidget(TScrollBox& box, QWidget* parent)
    : QtControlWidget(box, parent), box_(box), viewport_(new Viewport(*this)) {
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    scrollBar_->setSingleStep(TScrollBox::LineIncrement);
    QObject::connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (syncing_)
            return;
        CallCore([&] { box_.Perform(WM_VSCROLL, MakeScrollWParam(SB_THUMBPOSITION, value), 0); });
    });
}

void QtScrollBoxWidget::UpdateState() {
    QtControlWidget::UpdateState();
    UpdateLayout();
}

void QtScrollBoxWidget::UpdateLayout() {
    const TRect client = box_.ClientRect();
    const TPoint offset = box_.ClientOffset();
    viewport_->setGeometry(offset.X, offset.Y, client.Width(), client.Height());
    syncing_ = true;
    scrollBar_->setVisible(box_.VertScrollBarVisible());
    scrollBar_->setGeometry(offset.X + client.Width(), offset.Y, PlatformMetrics().ScrollBarWidth,
                            client.Height());
    scrollBar_->setRange(0, box_.VertMaxPosition());
    scrollBar_->setPageStep(std::max(1, client.Height()));
    scrollBar_->setValue(box_.VertPosition());
    syncing_ = false;
}

void QtScrollBoxWidget::ScrollContents(int dx, int dy) {
    viewport_->scroll(dx, dy);
    syncing_ = true;
    scrollBar_->setValue(box_.VertPosition());
    syncing_ = false;
}

void QtScrollBoxWidget::paintEvent(QPaintEvent*) {
    // The sunken border, two edges deep, the inner one dark at the top and left only; the viewport
    // and the bar cover the rest. The border is as wide as the platform's metrics say, one pixel an
    // edge at the design's resolution; at others the inner edge takes the odd pixel.
    CallCore([&] {
        const int border = PlatformMetrics().ScrollBoxBorder;
        const int outer = border / 2;
        QPainter painter(this);
        painter.fillRect(rect(), ToQColor(box_.Color()));
        DrawEdge(painter, rect(), ToQColor(clBtnShadow), ToQColor(clBtnHighlight), outer);
        DrawEdge(painter, rect().adjusted(outer, outer, -outer, -outer), ToQColor(clBlack), QColor(),
                 border - outer);
        if (box_.Focused())
            PaintFocusFrame(painter, outer, border);
    });
}

void QtScrollBoxWidget::PaintFocusFrame(QPainter& painter, int from, int to) {
    // The ring stands in for the inner edge, which lies `from` to `to` pixels in from the outside: one
    // ring for each of its pixels, each the one-pixel ring of a window that much smaller.
    painter.setPen(ToQColor(clBlack));
    for (int inset = from - 1; inset < to - 1; ++inset) {
        for (const TRect& ring : TScrollBox::FocusRing(width() - 2 * inset, height() - 2 * inset)) {
            const TRect edge = ring.Offset(inset, inset);
            painter.fillRect(ToQRect(edge), ToQColor(box_.Color()));
            for (int y = edge.Top; y < edge.Bottom; ++y)
                for (int x = edge.Left; x < edge.Right; ++x)
                    if (TScrollBox::FocusRingDot(x, y))
                        painter.drawPoint(x, y);
        }
    }
}

QRect QtScrollBoxWidget::AccessiblePartRect(int) const {
    return scrollBar_->geometry();
}

QWidget* QtScrollBoxWidget::AccessiblePartWidget(int) const {
    return scrollBar_;
}
