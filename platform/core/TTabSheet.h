#pragma once

#include "TWinControl.h"

class TPageControl;

// One page of a page control; its caption labels the tab.
class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* owner) : TWinControl(owner) {}
    String ClassName() const override { return "TTabSheet"; }

    TPageControl* PageControl() const;
    int PageIndex() const;
    int ImageIndex() const { return imageIndex_; }

    bool SetProperty(const String& name, const TPropertyValue& value, TReader& reader) override;

protected:
    void CaptionChanged() override;

private:
    int imageIndex_ = -1;
};
