// A page control keeps a back end's row of tabs in step with its pages, and takes the user's choice of
// tab from it, but not the row's echo of its own changes.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "FakeBackend.h"
#include "ITabRow.h"
#include "TPageControl.h"
#include "TTabSheet.h"

namespace {
// A row of tabs that, like a toolkit's, reports every change of its current tab.
class RecordingTabRow : public ITabRow {
public:
    std::vector<String> tabs;
    int current = -1;
    std::function<void(int)> currentChanged;

    int TabCount() const override { return static_cast<int>(tabs.size()); }
    void SetTabText(int index, const String& text) override {
        tabs.at(static_cast<std::size_t>(index)) = text;
    }
    void AddTab(const String& text) override { tabs.push_back(text); }
    void RemoveLastTab() override {
        tabs.pop_back();
        SetCurrentTab(std::min(current, TabCount() - 1));
    }
    void SetCurrentTab(int index) override {
        if (index == current)
            return;
        current = index;
        if (currentChanged)
            currentChanged(index);
    }
};

class PageControlTabs : public ::testing::Test {
protected:
    PageControlTabs() {
        for (const char* caption : {"First", "Second", "Third"}) {
            auto* page = new TTabSheet(&pages);
            page->SetCaption(caption);
            page->SetParent(&pages);
        }
        pages.Loaded();
        row.currentChanged = [this](int index) { pages.TabRowSelected(index); };
    }

    FakeApplication app;
    TPageControl pages{nullptr};
    RecordingTabRow row;
};
}  // namespace

TEST_F(PageControlTabs, RowGetsOneTabPerPageWithTheActiveOneCurrent) {
    row.tabs = {"stale", "stale", "stale", "stale", "stale"};
    row.current = 4;
    pages.SetTabIndex(1);
    pages.SyncTabRow(row);
    EXPECT_EQ(row.tabs, (std::vector<String>{"First", "Second", "Third"}));
    EXPECT_EQ(row.current, 1);
    EXPECT_EQ(pages.TabIndex(), 1) << "the row's echo while it was brought in step changed the page";

    pages.Pages()[2]->SetCaption("Renamed");
    pages.SyncTabRow(row);
    EXPECT_EQ(row.tabs, (std::vector<String>{"First", "Second", "Renamed"}));
}

TEST_F(PageControlTabs, TheUsersChoiceOfTabSelectsItsPage) {
    pages.SyncTabRow(row);
    row.SetCurrentTab(2);
    EXPECT_EQ(pages.TabIndex(), 2);
    EXPECT_EQ(pages.ActivePage(), pages.Pages()[2]);
}
