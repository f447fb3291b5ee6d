#include "QtGridWidget.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>
#include <algorithm>

#include "QtConvert.h"
#include "QtGridTable.h"
#include "TDBGrid.h"

namespace {
// The indicator column of a grid is a narrow strip left of the rows.
constexpr int kIndicatorWidth = 11;

// The indicator column. While the grid has the focus it marks the current record's row (the first,
// where a record would show) with a small black arrow, so the user can see which control has the
// focus, and so takes the wheel.
class IndicatorColumn : public QHeaderView {
public:
    IndicatorColumn(TDBGrid& grid, QWidget* parent) : QHeaderView(Qt::Vertical, parent), grid_(grid) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QHeaderView::paintEvent(event);
        if (!grid_.Focused())
            return;
        QPainter painter(viewport());
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToQColor(clWindowText));
        const int rowHeight = defaultSectionSize();
        const int x = std::max(0, (width() - 4) / 2);
        const int y = std::max(0, (rowHeight - 7) / 2);
        const QPoint arrow[] = {{x, y}, {x + 3, y + 3}, {x, y + 6}};
        painter.drawPolygon(arrow, 3);
    }

private:
    TDBGrid& grid_;
};
}  // namespace

QtGridWidget::QtGridWidget(TDBGrid& grid, QWidget* parent)
    : QtControlWidget(grid, parent), grid_(grid), table_(new QtGridTable(this)) {
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setVerticalHeader(new IndicatorColumn(grid, table_));
    // As an item view the new header would say it takes text; only the table does, while focused.
    table_->verticalHeader()->setAttribute(Qt::WA_InputMethodEnabled, false);
    table_->setHorizontalHeaderLabels({QString()});
    table_->verticalHeader()->setMinimumWidth(kIndicatorWidth);
    table_->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(table_);
}

void QtGridWidget::UpdateState() {
    QtControlWidget::UpdateState();
    const TDBGridOptions options = grid_.Options();
    table_->setFont(font());
    table_->horizontalHeader()->setFont(ToQFont(grid_.TitleFont()->Desc()));
    table_->horizontalHeader()->setVisible((options & dgTitles) != 0);
    table_->verticalHeader()->setVisible((options & dgIndicator) != 0);
    table_->setShowGrid((options & (dgColLines | dgRowLines)) != 0);
    table_->setTabKeyNavigation((options & dgTabs) != 0);
    table_->verticalHeader()->viewport()->update();  // the indicator follows the focus
}

void QtGridWidget::UpdateLayout() {
    table_->setGeometry(rect());
}
