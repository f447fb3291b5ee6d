#pragma once

#include "QtControlWidget.h"

class QTabBar;
class TPageControl;

// A page control: a tab bar with one tab per page over a framed page area.
class QtPageControlWidget : public QtControlWidget {
public:
    explicit QtPageControlWidget(TPageControl& pageControl, QWidget* parent);

    void UpdateState() override;
    void UpdateLayout() override;
    QTabBar* TabBar() const { return tabBar_; }
    // The parts are the tabs.
    QRect AccessiblePartRect(int part) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPageControl& pageControl_;
    QTabBar* tabBar_;
};
