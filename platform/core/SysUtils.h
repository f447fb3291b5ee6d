#pragma once

// Strings and small helpers shared by the whole class library.

#include <cstdint>
#include <string>

// Text is UTF-8 throughout the library.
using String = std::string;

String IntToStr(long long value);

// Appends one code point to a UTF-8 string.
void AppendUtf8(String& text, char32_t codePoint);

// Decodes the next code point of a UTF-8 string, advancing index. Malformed bytes decode as U+FFFD.
char32_t NextUtf8(const String& text, std::size_t& index);

// Integer multiply-then-divide as used for scaling: 64-bit intermediate, truncated towards zero.
int MulDiv(int value, int numerator, int denominator);
