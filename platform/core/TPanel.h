#pragma once

#include "TWinControl.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };

// A container with a raised one-pixel bevel and a caption centred under its children.
class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner) : TWinControl(owner) {}
    String ClassName() const override { return "TPanel"; }
    TWindowKind WindowKind() const override { return TWindowKind::Panel; }

    TBevelCut BevelOuter() const { return bevelOuter_; }
    int BevelWidth() const { return bevelOuter_ == bvNone ? 0 : 1; }
    // Children are aligned inside the bevel.
    TRect AlignRect() const override;

    bool SetProperty(const String& name, const TPropertyValue& value, TReader& reader) override;

private:
    TBevelCut bevelOuter_ = bvRaised;
};
