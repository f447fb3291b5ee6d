/*
 * Checks a value's kind before handing out its contents, so a property setter gets the type it
 * asked for or an EReadError. The errors carry no position of their own; TReader adds the
 * property's name and line.
 */
#include "TPropertyValue.h"

#include <limits>

#include "Exception.h"

namespace {
[[noreturn]] void WrongKind(TPropertyValue::Kind expected, TPropertyValue::Kind found) {
    throw EReadError(String("expected ") + TPropertyValue::KindName(expected) + " but found " +
                     TPropertyValue::KindName(found));
}
}  // namespace

const char* TPropertyValue::KindName(Kind kind) {
    switch (kind) {
        case Kind::Integer:
            return "an integer";
        case Kind::String:
            return "a string";
        case Kind::Ident:
            return "an identifier";
        case Kind::Set:
            return "a set";
    }
    // Reached only by a value outside the enumeration.
    return "a value";
}

int TPropertyValue::AsInteger() const {
    if (kind != Kind::Integer)
        WrongKind(Kind::Integer, kind);
    // The description's integers are held as long long, so the range is checked before narrowing:
    // where int has 32 bits, 3000000000 raises here instead of turning into another number.
    if (integer < std::numeric_limits<int>::min() || integer > std::numeric_limits<int>::max())
        throw EReadError("integer " + IntToStr(integer) + " is out of range");
    return static_cast<int>(integer);
}

const String& TPropertyValue::AsString() const {
    if (kind != Kind::String)
        WrongKind(Kind::String, kind);
    return text;
}

const String& TPropertyValue::AsIdent() const {
    if (kind != Kind::Ident)
        WrongKind(Kind::Ident, kind);
    return text;
}

// Only the identifiers True and False pass; an integer 1 already fails in AsIdent.
bool TPropertyValue::AsBoolean() const {
    const String& ident = AsIdent();
    if (ident == "True")
        return true;
    if (ident == "False")
        return false;
    throw EReadError("expected True or False but found '" + ident + "'");
}

const std::vector<String>& TPropertyValue::AsSet() const {
    if (kind != Kind::Set)
        WrongKind(Kind::Set, kind);
    return items;
}

void UnknownIdent(const char* what, const String& ident) {
    throw EReadError(String("unknown ") + what + " '" + ident + "'");
}
