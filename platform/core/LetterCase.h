#pragma once

// Letter case for UTF-8 text that does not depend on the C library's locale: the same answer in
// every locale, and never a byte of a multi-byte character changed on its own.

#include <cstddef>

#include "SysUtils.h"

// The small letter of a capital in ASCII, Latin-1, Latin Extended-A, Greek or Cyrillic; any other
// code point as it is.
char32_t LowerCaseCodePoint(char32_t codePoint);

// `text` with every character from the `first`-th (counting code points from 0) on lower-cased by
// LowerCaseCodePoint. Bytes that are not well-formed UTF-8 are kept as they are.
String LowerCaseUtf8(const String& text, std::size_t first = 0);
