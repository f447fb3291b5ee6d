#include "TPanel.h"

#include "Exception.h"
#include "TPropertyValue.h"

TRect TPanel::AlignRect() const {
    const int b = BevelWidth();
    return {b, b, Width() - b, Height() - b};
}

bool TPanel::SetProperty(const String& name, const TPropertyValue& value, TReader& reader) {
    if (name == "BevelOuter") {
        const String& ident = value.AsIdent();
        if (ident == "bvNone") {
            bevelOuter_ = bvNone;
        } else if (ident == "bvLowered") {
            bevelOuter_ = bvLowered;
        } else if (ident == "bvRaised") {
            bevelOuter_ = bvRaised;
        } else {
            throw EReadError("unknown bevel '" + ident + "'");
        }
        Realign();
        return true;
    }
    return TWinControl::SetProperty(name, value, reader);
}
