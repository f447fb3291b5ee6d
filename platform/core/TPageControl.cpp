/*
 * Works out the tabs, their indexes and the accessible parts afresh from the child tab sheets, so
 * there is no second page list to keep in step with the children. Choosing a page realigns the
 * control, which gives the pages the same bounds and hides all but the active one, and then
 * updates the window state. SyncTabRow pushes the pages into a back end's tab row and
 * TabRowSelected takes the user's choice back, with syncingTabRow_ keeping the two from feeding
 * each other. While a description is read, the starting page waits until the pages exist.
 */
#include "TPageControl.h"

#include <algorithm>
#include <utility>

#include "AccessibleText.h"
#include "Exception.h"
#include "IBackend.h"
#include "ITabRow.h"
#include "TPropertyValue.h"
#include "TReader.h"
#include "TTabSheet.h"

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
}

// Children of other classes are skipped, so an index into this list can differ from the child's
// index in Controls.
std::vector<TTabSheet*> TPageControl::Pages() const {
    std::vector<TTabSheet*> pages;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* page = dynamic_cast<TTabSheet*>(Controls(i)))
            pages.push_back(page);
    return pages;
}

void TPageControl::SetActivePage(TTabSheet* page) {
    // Null is accepted and leaves no page showing.
    if (page != nullptr && page->Parent() != this)
        throw EInvalidOperation("The page belongs to another control");
    activePage_ = page;
    Realign();
    UpdateWindowState();
}

int TPageControl::TabIndex() const {
    const std::vector<TTabSheet*> pages = Pages();
    const auto found = std::find(pages.begin(), pages.end(), activePage_);
    // Gives -1 when no page is active.
    return found == pages.end() ? -1 : static_cast<int>(found - pages.begin());
}

// An index outside the list, such as -1, clears the active page instead of raising.
void TPageControl::SetTabIndex(int index) {
    const std::vector<TTabSheet*> pages = Pages();
    SetActivePage(index >= 0 && index < static_cast<int>(pages.size())
                      ? pages[static_cast<std::size_t>(index)]
                      : nullptr);
}

int TPageControl::TabHeight() const {
    return Backend().TextMetrics(Font()->Desc()).Height + Backend().Metrics().TabPadding;
}

// With a width of 300, a height of 200 and a tab height of 20 this is {4, 24, 296, 196}.
TRect TPageControl::AlignRect() const {
    return {FrameMargin, TabHeight() + FrameMargin, Width() - FrameMargin, Height() - FrameMargin};
}

void TPageControl::AlignControls(TRect rect) {
    // Every page fills the page area; only the active one shows.
    for (TTabSheet* page : Pages()) {
        // A control smaller than its tabs and frame gives a negative extent, which is cut to 0.
        page->SetBounds(rect.Left, rect.Top, std::max(0, rect.Width()), std::max(0, rect.Height()));
        page->SetVisible(page == activePage_);
    }
}

void TPageControl::ChildBoundsChanged(TControl& child) {
    if (dynamic_cast<TTabSheet*>(&child) != nullptr)
        UpdateWindowState();
}

// An ActivePage already set wins over the stored TabIndex. An index that matches no page leaves
// activePage_ null, so the first page is taken.
void TPageControl::Loaded() {
    if (activePage_ == nullptr && pendingTabIndex_ >= 0)
        SetTabIndex(pendingTabIndex_);
    if (activePage_ == nullptr && PageCount() > 0)
        activePage_ = Pages().front();
    TWinControl::Loaded();
}

bool TPageControl::SetProperty(const String& name, const TPropertyValue& value, TReader& reader) {
    if (name == "ActivePage") {
        // The pages are nested objects that follow this property, so the name can be resolved only
        // after the whole description is read.
        reader.AddFixup(value.AsIdent(), [this](TComponent& target) {
            auto* page = dynamic_cast<TTabSheet*>(&target);
            if (page == nullptr || page->Parent() != this)
                throw EReadError(target.Name() + " is not a page of " + Name());
            activePage_ = page;
        });
        return true;
    }
    if (name == "TabIndex") {
        pendingTabIndex_ = value.AsInteger();
        return true;
    }
    return TWinControl::SetProperty(name, value, reader);
}

void TPageControl::SyncTabRow(ITabRow& row) {
    // Keeping the former value lets a nested call end without clearing the outer call's flag, and
    // the destructor restores it even when the row raises.
    const bool wasSyncing = std::exchange(syncingTabRow_, true);
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{syncingTabRow_, wasSyncing};
    const std::vector<TTabSheet*> pages = Pages();
    // Surplus tabs go first, so the loop below only renames or appends: five tabs for three pages
    // lose two, while one tab for three pages is renamed and gains two.
    while (row.TabCount() > static_cast<int>(pages.size()))
        row.RemoveLastTab();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (static_cast<int>(i) < row.TabCount())
            row.SetTabText(static_cast<int>(i), pages[i]->Caption());
        else
            row.AddTab(pages[i]->Caption());
    }
    row.SetCurrentTab(TabIndex());
}

void TPageControl::TabRowSelected(int index) {
    if (!syncingTabRow_)
        SetTabIndex(index);
}

TAccessibleObject TPageControl::DescribeAccessible() const {
    TAccessibleObject object;
    object.Role = TAccessibleRole::PageTabList;
    object.Name = AccessibleText(TAccessibleTextId::PageTabList);
    return object;
}

std::vector<TAccessibleObject> TPageControl::DescribeAccessibleParts() const {
    std::vector<TAccessibleObject> tabs;
    for (const TTabSheet* page : Pages()) {
        TAccessibleObject tab;
        tab.Role = TAccessibleRole::PageTab;
        tab.Name = page->Caption();
        tab.Focusable = true;
        tab.Selected = page == activePage_;
        tabs.push_back(std::move(tab));
    }
    return tabs;
}
