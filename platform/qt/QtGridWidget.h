#pragma once

#include "QtControlWidget.h"

class QTableWidget;
class TDBGrid;

// A data grid bound to nothing: a title row and an indicator column, no records, nothing editable.
// The table takes the focus for the grid and has input methods enabled, so the window system's input
// method is active exactly while the grid has the focus, and the indicator column marks the current
// row then.
class QtGridWidget : public QtControlWidget {
public:
    explicit QtGridWidget(TDBGrid& grid, QWidget* parent);

    void UpdateState() override;
    void UpdateLayout() override;
    QTableWidget* Table() const { return table_; }

private:
    TDBGrid& grid_;
    QTableWidget* table_;
};
