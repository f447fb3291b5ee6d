/*
 * Carries events between a control and its Qt window: known keys go in as WM_KEYDOWN, and a paint
 * event draws what the control holds. Font and focus policy are copied by UpdateState, while
 * colour and pictures are read afresh at each paint. Scrolling and layout go through virtual
 * methods, so a derived widget can put its client area elsewhere.
 */
#include "QtControlWidget.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

#include "CallCore.h"
#include "QtConvert.h"
#include "TBitmap.h"
#include "TWinControl.h"

QtControlWidget::QtControlWidget(TWinControl& control, QWidget* parent) : QWidget(parent), control_(control) {
    // Qt then skips erasing the background, so PaintClient has to fill the exposed area before it
    // draws any picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(control.TabStop() ? Qt::StrongFocus : Qt::NoFocus);
}

QtControlWidget* QtControlWidget::Find(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (auto* control = dynamic_cast<QtControlWidget*>(w))
            return control;
    return nullptr;
}

void QtControlWidget::UpdateState() {
    setFont(ToQFont(control_.Font()->Desc()));
    setFocusPolicy(control_.TabStop() ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void QtControlWidget::ScrollContents(int dx, int dy) {
    ClientWidget()->scroll(dx, dy);
}

void QtControlWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateLayout();
}

void QtControlWidget::keyPressEvent(QKeyEvent* event) {
    const WPARAM key = ToVirtualKey(event->key());
    if (key == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The control has the key, used or not: like a window's key message it goes to no parent.
    event->accept();
    CallCore([&] { control_.Perform(WM_KEYDOWN, key, 0); });
}

void QtControlWidget::paintEvent(QPaintEvent* event) {
    PaintClient(*this, *event);
}

void QtControlWidget::PaintClient(QWidget& surface, QPaintEvent& event) {
    QPainter painter(&surface);
    painter.fillRect(event.rect(), ToQColor(control_.Color()));
    CallCore([&] {
        for (const TWinControl::ShownPicture& picture : control_.Pictures()) {
            const QRect bounds = ToQRect(picture.Bounds);
            // Cutting to the bounds keeps a bitmap larger than its picture from spilling over, and
            // going rectangle by rectangle skips the gaps between exposed parts.
            for (const QRect& exposed : event.region())
                bitmapPainter_.Paint(painter, *picture.Bitmap, bounds.topLeft(), exposed.intersected(bounds));
        }
    });
}
