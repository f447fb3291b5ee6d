#pragma once

#include <QTableWidget>

// The table a data grid shows. It takes input method text exactly while it has the focus: the window
// system's input method is then on for the grid and off for every other control. (A plain item view
// decides that from whether its current cell is editable, and a grid bound to no data has none.)
class QtGridTable : public QTableWidget {
public:
    explicit QtGridTable(QWidget* parent);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
};
