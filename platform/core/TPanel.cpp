/*
 * Keeps aligned children inside the bevel and realigns them when a description sets BevelOuter,
 * which decides the bevel's width.
 */
#include "TPanel.h"

#include "Exception.h"
#include "TPropertyValue.h"

TRect TPanel::AlignRect() const {
    // For a 100 by 40 panel with a raised bevel the result is {1, 1, 99, 39}.
    const int b = BevelWidth();
    return {b, b, Width() - b, Height() - b};
}

bool TPanel::SetProperty(const String& name, const TPropertyValue& value, TReader& reader) {
    if (name == "BevelOuter") {
        static const std::pair<const char*, TBevelCut> bevels[] = {
            {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}};
        bevelOuter_ = IdentToValue(TIdentTable<TBevelCut>(bevels), value.AsIdent(), "bevel");
        Realign();
        return true;
    }
    return TWinControl::SetProperty(name, value, reader);
}
