#pragma once

// Text is UTF-8 in the class library and UTF-16 at the Win32 API.

#include "Win32Api.h"

#include <string>

#include "SysUtils.h"
#include "TColor.h"
#include "Types.h"

std::wstring Widen(const String& text);
String Narrow(const std::wstring& text);
// One code point as UTF-16: a surrogate pair above U+FFFF.
std::wstring WideCodePoint(char32_t codePoint);

// A colour of the class library as the API's COLORREF (the same 0x00BBGGRR layout once system colours
// are resolved).
inline unsigned long ToColorRef(TColor color) {
    return static_cast<unsigned long>(ColorToRGB(color)) & 0xFFFFFFu;
}

inline RECT ToRect(const TRect& rect) {
    return {rect.Left, rect.Top, rect.Right, rect.Bottom};
}
