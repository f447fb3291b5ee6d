#pragma once

#include "QtControlWidget.h"

class QTableWidget;
class TDBGrid;

// A data grid bound to nothing: a title row and an indicator column, no records, nothing editable.
// The table takes the focus for the grid and takes input method text while it has it; the indicator
// column marks the current row then.
class QtGridWidget : public QtControlWidget {
public:
    explicit QtGridWidget(TDBGrid& grid, QWidget* parent);

    void UpdateState() override;
    void UpdateLayout() override;
    QTableWidget* Table() const { return table_; }
    // Qt's table shows the grid to assistive technology, with the grid's name and description.
    QWidget* AccessibleWidget() override;

private:
    TDBGrid& grid_;
    // Made in the constructor's body: while it is being made, Qt may ask which widget shows the grid
    // (AccessibleWidget), and the answer is still none, not this one.
    QTableWidget* table_ = nullptr;
};
