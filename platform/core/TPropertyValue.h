#pragma once

// One value read from a form description, with typed accessors that fail with a clear message.

#include <span>
#include <utility>
#include <vector>

#include "SysUtils.h"

struct TPropertyValue {
    enum class Kind { Integer, String, Ident, Set };

    Kind kind = Kind::Integer;
    long long integer = 0;
    String text;                // the string, or the identifier
    std::vector<String> items;  // the members of a set

    static const char* KindName(Kind kind);

    int AsInteger() const;
    const String& AsString() const;
    const String& AsIdent() const;
    bool AsBoolean() const;
    const std::vector<String>& AsSet() const;
};

// A table of the identifiers a description may use for the values of one property.
template <class Value>
using TIdentTable = std::span<const std::pair<const char*, Value>>;

[[noreturn]] void UnknownIdent(const char* what, const String& ident);

// The value named by `ident`; raises EReadError naming `what` when the table does not list it.
template <class Value>
Value IdentToValue(TIdentTable<Value> table, const String& ident, const char* what) {
    for (const auto& [name, value] : table)
        if (ident == name)
            return value;
    UnknownIdent(what, ident);
}

// The union of the bits named by a set's members; raises EReadError for a member the table lacks.
template <class Bits>
Bits SetToBits(TIdentTable<Bits> table, const std::vector<String>& members, const char* what) {
    Bits bits{};
    for (const String& member : members)
        bits = static_cast<Bits>(bits | IdentToValue(table, member, what));
    return bits;
}
