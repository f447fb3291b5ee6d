#pragma once

// One value read from a form description, with typed accessors that fail with a clear message.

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
