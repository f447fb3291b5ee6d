#include "QtGridWidget.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>

#include "CallCore.h"
#include "QtConvert.h"
#include "QtGridTable.h"
#include "TDBGrid.h"

namespace {
// The indicator column, with the grid's arrow on the current record's row while the grid has the focus.
class IndicatorColumn : public QHeaderView {
public:
    IndicatorColumn(TDBGrid& grid, QWidget* parent) : QHeaderView(Qt::Vertical, parent), grid_(grid) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QHeaderView::paintEvent(event);
        CallCore([&] {
            if (!grid_.Focused())
                return;
            QPainter painter(viewport());
            for (const TRect& column : grid_.IndicatorArrow({0, 0, width(), defaultSectionSize()}))
                painter.fillRect(ToQRect(column), ToQColor(clWindowText));
        });
    }

private:
    TDBGrid& grid_;
};
}  // namespace

QtGridWidget::QtGridWidget(TDBGrid& grid, QWidget* parent) : QtControlWidget(grid, parent), grid_(grid) {
    table_ = new QtGridTable(this);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setVerticalHeader(new IndicatorColumn(grid, table_));
    // As an item view the new header would say it takes text; only the table does, while focused.
    table_->verticalHeader()->setAttribute(Qt::WA_InputMethodEnabled, false);
    table_->setHorizontalHeaderLabels({QString()});
    table_->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(table_);
}

void QtGridWidget::UpdateState() {
    QtControlWidget::UpdateState();
    const TDBGridOptions options = grid_.Options();
    table_->verticalHeader()->setMinimumWidth(grid_.IndicatorWidth());
    table_->setFont(font());
    table_->horizontalHeader()->setFont(ToQFont(grid_.TitleFont()->Desc()));
    table_->horizontalHeader()->setVisible((options & dgTitles) != 0);
    table_->verticalHeader()->setVisible((options & dgIndicator) != 0);
    table_->setShowGrid((options & (dgColLines | dgRowLines)) != 0);
    table_->setTabKeyNavigation((options & dgTabs) != 0);
    table_->verticalHeader()->viewport()->update();  // the indicator follows the focus
    // Qt tells assistive technology of every setting, changed or not.
    const TAccessibleObject accessible = grid_.Accessible();
    if (table_->accessibleName() != ToQString(accessible.Name))
        table_->setAccessibleName(ToQString(accessible.Name));
    if (table_->accessibleDescription() != ToQString(accessible.Description))
        table_->setAccessibleDescription(ToQString(accessible.Description));
}

QWidget* QtGridWidget::AccessibleWidget() {
    return table_;
}

void QtGridWidget::UpdateLayout() {
    table_->setGeometry(rect());
}
