#pragma once

#include <vector>

#include "TWinControl.h"

class ITabRow;
class TTabSheet;

// A row of tabs over a page area that shows the active page. Its pages are the tab sheets parented
// to it, in the order they were added.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* owner);
    String ClassName() const override { return "TPageControl"; }
    TWindowKind WindowKind() const override { return TWindowKind::PageControl; }

    int PageCount() const { return static_cast<int>(Pages().size()); }
    std::vector<TTabSheet*> Pages() const;
    TTabSheet* ActivePage() const { return activePage_; }
    void SetActivePage(TTabSheet* page);
    int TabIndex() const;
    void SetTabIndex(int index);

    // Brings a back end's row of tabs in step with the pages: one tab per page with its caption, in
    // order, and the active page's tab current. What the row reports while this runs is its own echo,
    // not the user's choice, and TabRowSelected ignores it.
    void SyncTabRow(ITabRow& row);
    // The user chose the tab at `index` in the back end's row.
    void TabRowSelected(int index);

    // Height of the tab row: the font's text height plus room for the tab's frame.
    int TabHeight() const;
    // The page area, inside the frame below the tabs.
    TRect AlignRect() const override;

    void Loaded() override;
    bool SetProperty(const String& name, const TPropertyValue& value, TReader& reader) override;

    static constexpr int FrameMargin = 4;

    // The current page's tab has the focus while the page control has it.
    int AccessibleFocusPart() const override { return TabIndex(); }

protected:
    // A row of page tabs; its parts are the tabs, one per page, named by the pages' captions.
    TAccessibleObject DescribeAccessible() const override;
    std::vector<TAccessibleObject> DescribeAccessibleParts() const override;
    void AlignControls(TRect rect) override;
    void ChildBoundsChanged(TControl& child) override;

private:
    TTabSheet* activePage_ = nullptr;
    int pendingTabIndex_ = -1;
    bool syncingTabRow_ = false;
};
