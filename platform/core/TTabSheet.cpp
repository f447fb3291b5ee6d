/*
 * A page finds its page control by casting its parent at each call, so nothing needs updating when
 * the parent changes, and passes caption changes on to it because the tab is drawn there.
 */
#include "TTabSheet.h"

#include <algorithm>
#include <vector>

#include "TPageControl.h"
#include "TPropertyValue.h"

TPageControl* TTabSheet::PageControl() const {
    return dynamic_cast<TPageControl*>(Parent());
}

int TTabSheet::PageIndex() const {
    // Outside a page control there is no position, hence -1.
    if (PageControl() == nullptr)
        return -1;
    const std::vector<TTabSheet*> pages = PageControl()->Pages();
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::CaptionChanged() {
    TWinControl::CaptionChanged();
    if (TPageControl* owner = PageControl())
        owner->UpdateWindowState();
}

bool TTabSheet::SetProperty(const String& name, const TPropertyValue& value, TReader& reader) {
    if (name == "ImageIndex") {
        imageIndex_ = value.AsInteger();
        return true;
    }
    return TWinControl::SetProperty(name, value, reader);
}
