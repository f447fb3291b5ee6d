#include "QtGridWidget.h"

#include <QHeaderView>
#include <QTableWidget>

#include "QtConvert.h"
#include "TDBGrid.h"

namespace {
// The indicator column of a grid is a narrow strip left of the rows.
constexpr int kIndicatorWidth = 11;
}  // namespace

QtGridWidget::QtGridWidget(TDBGrid& grid, QWidget* parent)
    : QtControlWidget(grid, parent), grid_(grid), table_(new QTableWidget(0, 1, this)) {
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setHorizontalHeaderLabels({QString()});
    table_->verticalHeader()->setMinimumWidth(kIndicatorWidth);
    table_->setAttribute(Qt::WA_InputMethodEnabled, true);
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
}

void QtGridWidget::UpdateLayout() {
    table_->setGeometry(rect());
}
