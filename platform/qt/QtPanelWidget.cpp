/*
 * Paints a panel in layers: the client area first, then the centred caption, then the bevel over
 * both.
 */
#include "QtPanelWidget.h"

#include <QPaintEvent>
#include <QPainter>

#include "CallCore.h"
#include "QtConvert.h"
#include "QtEdge.h"
#include "TPanel.h"

QtPanelWidget::QtPanelWidget(TPanel& panel, QWidget* parent)
    : QtControlWidget(panel, parent), panel_(panel) {}

void QtPanelWidget::paintEvent(QPaintEvent* event) {
    PaintClient(*this, *event);
    CallCore([&] {
        QPainter painter(this);
        painter.setPen(ToQColor(panel_.Font()->Color()));
        painter.drawText(rect(), Qt::AlignCenter, ToQString(panel_.Caption()));
        // Without a bevel the caption is the last thing painted.
        if (panel_.BevelOuter() == bvNone)
            return;
        const bool raised = panel_.BevelOuter() == bvRaised;
        const QColor light = ToQColor(clBtnHighlight);
        const QColor dark = ToQColor(clBtnShadow);
        // The first colour goes to the top and left edges, so any bevel other than bvRaised looks
        // sunken.
        DrawEdge(painter, rect(), raised ? light : dark, raised ? dark : light);
    });
}
