#pragma once

#include "QtControlWidget.h"

class TPanel;

// A panel: its colour, its caption centred, and its one-pixel raised bevel.
class QtPanelWidget : public QtControlWidget {
public:
    explicit QtPanelWidget(TPanel& panel, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPanel& panel_;
};
