#include "QtPageControlWidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTabBar>

#include "CallCore.h"
#include "QtConvert.h"
#include "QtEdge.h"
#include "TPageControl.h"
#include "TTabSheet.h"

QtPageControlWidget::QtPageControlWidget(TPageControl& pageControl, QWidget* parent)
    : QtControlWidget(pageControl, parent), pageControl_(pageControl), tabBar_(new QTabBar(this)) {
    tabBar_->setFocusPolicy(Qt::NoFocus);
    tabBar_->setDrawBase(false);
    tabBar_->setExpanding(false);
    tabBar_->setUsesScrollButtons(false);
    // A click on a tab focuses the page control, as a click anywhere else on it does.
    QObject::connect(tabBar_, &QTabBar::tabBarClicked, this, [this](int) { setFocus(Qt::MouseFocusReason); });
    QObject::connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) {
        if (!syncing_)
            CallCore([&] { pageControl_.SetTabIndex(index); });
    });
}

void QtPageControlWidget::UpdateState() {
    QtControlWidget::UpdateState();
    syncing_ = true;
    const std::vector<TTabSheet*> pages = pageControl_.Pages();
    while (tabBar_->count() > static_cast<int>(pages.size()))
        tabBar_->removeTab(tabBar_->count() - 1);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const QString caption = ToQString(pages[i]->Caption());
        if (static_cast<int>(i) < tabBar_->count()) {
            tabBar_->setTabText(static_cast<int>(i), caption);
        } else {
            tabBar_->addTab(caption);
        }
    }
    tabBar_->setFont(font());
    tabBar_->setCurrentIndex(pageControl_.TabIndex());
    syncing_ = false;
    UpdateLayout();
}

void QtPageControlWidget::UpdateLayout() {
    const int tabHeight = pageControl_.AlignRect().Top - TPageControl::FrameMargin;
    tabBar_->setGeometry(2, 2, std::max(0, width() - 4), tabHeight);
}

void QtPageControlWidget::paintEvent(QPaintEvent* event) {
    PaintClient(*this, *event);
    // A raised frame around the page area.
    QPainter painter(this);
    const TRect page = pageControl_.AlignRect();
    const QRect frame(0, page.Top - 2, width(), std::max(0, height() - page.Top + 2));
    DrawEdge(painter, frame, ToQColor(clBtnHighlight), ToQColor(clBtnShadow));
}
