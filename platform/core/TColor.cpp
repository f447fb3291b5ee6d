/*
 * Resolves system colours to fixed plain values and reads colours from form descriptions.
 * Identifiers and numbers are returned unresolved, so a system colour keeps its high bit until
 * ColorToRGB is called on it.
 */
#include "TColor.h"

#include <utility>

#include "TPropertyValue.h"

namespace {
const std::pair<const char*, TColor> kColorIdents[] = {
    {"clBlack", clBlack},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clWhite", clWhite},
    {"clRed", clRed},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clBtnText", clBtnText},
    {"clBtnHighlight", clBtnHighlight},
};
}  // namespace

TColor ColorToRGB(TColor color) {
    // The high bit makes a system colour negative as a signed 32-bit value. clBtnFace is
    // 0x80000000 | 15, so it fails this test and its low byte, 15, selects RGB(240, 240, 240); an
    // unlisted index gives black.
    if (color >= 0)
        return color;
    switch (color & 0xFF) {
        case 5:
            return clWhite;  // window background
        case 8:
            return clBlack;  // window text
        case 15:
            return RGB(240, 240, 240);  // button face
        case 16:
            return RGB(160, 160, 160);  // button shadow
        case 18:
            return clBlack;  // button text
        case 20:
            return clWhite;  // button highlight
        default:
            return clBlack;
    }
}

TColor IdentToColor(const String& ident) {
    return IdentToValue(TIdentTable<TColor>(kColorIdents), ident, "colour");
}

TColor ColorFromProperty(const TPropertyValue& value) {
    return value.kind == TPropertyValue::Kind::Integer ? value.AsInteger() : IdentToColor(value.AsIdent());
}
