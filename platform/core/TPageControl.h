#pragma once

#include <vector>

#include "TWinControl.h"

class TTabSheet;

// A row of tabs over a page area that shows the active page. Its pages are the tab sheets parented
// to it, in the order they were added.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* owner);
    String ClassName() const override { return "TPageControl"; }

    int PageCount() const { return static_cast<int>(Pages().size()); }
    std::vector<TTabSheet*> Pages() const;
    TTabSheet* ActivePage() const { return activePage_; }
    void SetActivePage(TTabSheet* page);
    int TabIndex() const;
    void SetTabIndex(int index);

    // Height of the tab row: the font's text height plus room for the tab's frame.
    int TabHeight() const;
    // The page area, inside the frame below the tabs.
    TRect AlignRect() const override;

    void Loaded() override;
    bool SetProperty(const String& name, const TPropertyValue& value, TReader& reader) override;

    static constexpr int FrameMargin = 4;
    static constexpr int TabPadding = 7;

protected:
    void AlignControls(TRect rect) override;
    void ChildBoundsChanged(TControl& child) override;

private:
    TTabSheet* activePage_ = nullptr;
    int pendingTabIndex_ = -1;
};
