#include "QtGridTable.h"

#include <QHeaderView>

QtGridTable::QtGridTable(QWidget* parent) : QTableWidget(0, 1, parent) {
    // The headers never take text; as item views they would otherwise say they do. (A header set later
    // with setVerticalHeader must be told the same.)
    horizontalHeader()->setAttribute(Qt::WA_InputMethodEnabled, false);
    verticalHeader()->setAttribute(Qt::WA_InputMethodEnabled, false);
}

QVariant QtGridTable::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled)
        return hasFocus();
    return QTableWidget::inputMethodQuery(query);
}
