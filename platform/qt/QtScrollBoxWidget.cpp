#include "QtScrollBoxWidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "QtConvert.h"
#include "QtEdge.h"
#include "QtGuard.h"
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
    : QtControlWidget(box, parent),
      box_(box),
      viewport_(new Viewport(*this)),
      scrollBar_(new QScrollBar(Qt::Vertical, this)) {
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
    scrollBar_->setGeometry(offset.X + client.Width(), offset.Y, TScrollBox::ScrollBarWidth, client.Height());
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
    // The sunken border, two edges deep; the viewport and the bar cover the rest.
    QPainter painter(this);
    const QColor face = ToQColor(box_.Color());
    painter.fillRect(rect(), face);
    DrawEdge(painter, rect(), ToQColor(clBtnShadow), ToQColor(clBtnHighlight));
    DrawEdge(painter, rect().adjusted(1, 1, -1, -1), ToQColor(clBlack), face);
}
