#include "QtPanelWidget.h"

#include <QPaintEvent>
#include <QPainter>

#include "QtConvert.h"
#include "TPanel.h"

QtPanelWidget::QtPanelWidget(TPanel& panel, QWidget* parent)
    : QtControlWidget(panel, parent), panel_(panel) {}

void QtPanelWidget::paintEvent(QPaintEvent* event) {
    PaintClient(*this, *event);
    QPainter painter(this);
    painter.setPen(ToQColor(panel_.Font()->Color()));
    painter.drawText(rect(), Qt::AlignCenter, ToQString(panel_.Caption()));
    if (panel_.BevelOuter() == bvNone)
        return;
    const bool raised = panel_.BevelOuter() == bvRaised;
    const QColor light = ToQColor(clBtnHighlight);
    const QColor dark = ToQColor(clBtnShadow);
    const int r = width() - 1;
    const int b = height() - 1;
    painter.setPen(raised ? light : dark);
    painter.drawLine(0, 0, r, 0);
    painter.drawLine(0, 0, 0, b);
    painter.setPen(raised ? dark : light);
    painter.drawLine(0, b, r, b);
    painter.drawLine(r, 0, r, b);
}
