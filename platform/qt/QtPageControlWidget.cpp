/*
 * Shows the page control's tabs in a Qt tab bar and paints the raised frame below it. UpdateState
 * pushes the control's pages and selection into the bar through a TabBarRow adapter, and a change
 * of current tab travels back through TabRowSelected. AlignRect supplies the geometry for both the
 * bar and the frame, so the two stay in step.
 */
#include "QtPageControlWidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTabBar>

#include "CallCore.h"
#include "ITabRow.h"
#include "QtConvert.h"
#include "QtEdge.h"
#include "TPageControl.h"
#include "TTabSheet.h"

namespace {
// A Qt tab bar as the page control's row of tabs.
class TabBarRow : public ITabRow {
public:
    explicit TabBarRow(QTabBar& bar) : bar_(bar) {}
    int TabCount() const override { return bar_.count(); }
    void SetTabText(int index, const String& text) override { bar_.setTabText(index, ToQString(text)); }
    void AddTab(const String& text) override { bar_.addTab(ToQString(text)); }
    void RemoveLastTab() override { bar_.removeTab(bar_.count() - 1); }
    void SetCurrentTab(int index) override { bar_.setCurrentIndex(index); }

private:
    QTabBar& bar_;
};
}  // namespace

QtPageControlWidget::QtPageControlWidget(TPageControl& pageControl, QWidget* parent)
    : QtControlWidget(pageControl, parent), pageControl_(pageControl), tabBar_(new QTabBar(this)) {
    tabBar_->setFocusPolicy(Qt::NoFocus);
    tabBar_->setDrawBase(false);
    tabBar_->setExpanding(false);
    tabBar_->setUsesScrollButtons(false);
    // A click on a tab focuses the page control, as a click anywhere else on it does.
    QObject::connect(tabBar_, &QTabBar::tabBarClicked, this, [this](int) { setFocus(Qt::MouseFocusReason); });
    // Qt emits this for changes made by code too, such as SetCurrentTab or the first AddTab on an
    // empty bar, so TabRowSelected can run while SyncTabRow is still working.
    QObject::connect(tabBar_, &QTabBar::currentChanged, this,
                     [this](int index) { CallCore([&] { pageControl_.TabRowSelected(index); }); });
}

void QtPageControlWidget::UpdateState() {
    QtControlWidget::UpdateState();
    tabBar_->setFont(font());
    TabBarRow row(*tabBar_);
    pageControl_.SyncTabRow(row);
    UpdateLayout();
}

void QtPageControlWidget::UpdateLayout() {
    const int tabHeight = pageControl_.AlignRect().Top - TPageControl::FrameMargin;
    tabBar_->setGeometry(2, 2, std::max(0, width() - 4), tabHeight);
}

void QtPageControlWidget::paintEvent(QPaintEvent* event) {
    PaintClient(*this, *event);
    // A raised frame around the page area.
    CallCore([&] {
        QPainter painter(this);
        const TRect page = pageControl_.AlignRect();
        // With a height of 200 and a page top of 30, the frame starts at 28 and is 172 high,
        // ending at the bottom edge.
        const QRect frame(0, page.Top - 2, width(), std::max(0, height() - page.Top + 2));
        DrawEdge(painter, frame, ToQColor(clBtnHighlight), ToQColor(clBtnShadow));
    });
}

QRect QtPageControlWidget::AccessiblePartRect(int part) const {
    // tabRect answers in the bar's coordinates; the shift turns them into this widget's.
    return tabBar_->tabRect(part).translated(tabBar_->pos());
}
