#pragma once

#include <string_view>

#include "SysUtils.h"

// One token of a form description, with the line it starts on.
struct TFormToken {
    enum class Kind { End, Ident, Integer, String, Symbol };

    Kind kind = Kind::End;
    String text;  // an identifier, or a string's characters in UTF-8
    long long integer = 0;
    char symbol = 0;
    int line = 1;

    bool IsSymbol(char c) const { return kind == Kind::Symbol && symbol == c; }
    bool IsIdent(std::string_view word) const { return kind == Kind::Ident && text == word; }
};
