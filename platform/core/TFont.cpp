/*
 * Holds a font's attributes and reports changes to whoever set OnChange. The setters store their
 * value and call Changed without comparing it to the old one, so setting an equal value notifies
 * too. SetProperty goes through the same setters, which means that loading a description also
 * notifies.
 */
#include "TFont.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "Exception.h"
#include "TPropertyValue.h"

namespace {
const std::pair<const char*, int> kStyleIdents[] = {
    {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};

const std::pair<const char*, int> kCharsetIdents[] = {{"ANSI_CHARSET", 0},
                                                      {"DEFAULT_CHARSET", DEFAULT_CHARSET},
                                                      {"SYMBOL_CHARSET", 2},
                                                      {"HANGEUL_CHARSET", 129}};
}  // namespace

void TFont::SetCharset(int charset) {
    charset_ = charset;
    Changed();
}
void TFont::SetColor(TColor color) {
    color_ = color;
    Changed();
}
void TFont::SetHeight(int height) {
    height_ = height;
    Changed();
}
void TFont::SetName(const String& name) {
    name_ = name;
    Changed();
}
void TFont::SetStyle(int style) {
    style_ = style;
    Changed();
}

// Copies the fields directly so that five changes make one notification. OnChange is not copied:
// the target goes on reporting to its own handler.
void TFont::Assign(const TFont& source) {
    charset_ = source.charset_;
    color_ = source.color_;
    height_ = source.height_;
    name_ = source.name_;
    style_ = source.style_;
    Changed();
}

// Height -11 gives 11 pixels and Height 20 gives 16; heights 0 and 1 would come out as 0 and are
// raised to 1.
TFontDesc TFont::Desc() const {
    // A positive height includes internal leading, about a fifth of the cell for common faces.
    const int pixels = height_ < 0 ? -height_ : std::max(1, height_ * 4 / 5);
    return {name_, pixels, style_};
}

void TFont::Changed() {
    if (OnChange)
        OnChange();
}

bool TFont::SetProperty(const String& name, const TPropertyValue& value, TReader& reader) {
    if (name == "Charset") {
        // A number is taken as it stands, without a look in the table of names.
        SetCharset(value.kind == TPropertyValue::Kind::Integer
                       ? value.AsInteger()
                       : IdentToValue(TIdentTable<int>(kCharsetIdents), value.AsIdent(), "charset"));
        return true;
    }
    if (name == "Color") {
        SetColor(ColorFromProperty(value));
        return true;
    }
    if (name == "Height") {
        SetHeight(value.AsInteger());
        return true;
    }
    if (name == "Size") {
        // Only the height is stored: 9 points become Height -12, and of Size and Height the one
        // read last wins.
        SetSize(value.AsInteger());
        return true;
    }
    if (name == "Name") {
        SetName(value.AsString());
        return true;
    }
    if (name == "Style") {
        SetStyle(SetToBits(TIdentTable<int>(kStyleIdents), value.AsSet(), "font style"));
        return true;
    }
    return TPersistent::SetProperty(name, value, reader);
}
