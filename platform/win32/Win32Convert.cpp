/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, replacing a lone surrogate or
 * an out-of-range value with U+FFFD instead of failing.
 */
#include "Win32Api.h"

#include "Win32Convert.h"

std::wstring Widen(const String& text) {
    std::wstring wide;
    wide.reserve(text.size());
    // The loop has no step of its own; NextUtf8 moves i past the bytes it read.
    for (std::size_t i = 0; i < text.size();)
        wide += WideCodePoint(NextUtf8(text, i));
    return wide;
}

String Narrow(const std::wstring& text) {
    String narrow;
    narrow.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char16_t>(text[i]);
        const bool high = c >= 0xD800 && c < 0xDC00;
        const char32_t next = i + 1 < text.size() ? static_cast<char16_t>(text[i + 1]) : 0;
        if (high && next >= 0xDC00 && next < 0xE000) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra ++i skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a surrogate without its other half
        }
        AppendUtf8(narrow, c);
    }
    return narrow;
}

std::wstring WideCodePoint(char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint < 0xE000))
        codePoint = 0xFFFD;
    if (codePoint < 0x10000)
        return std::wstring(1, static_cast<wchar_t>(codePoint));
    const char32_t v = codePoint - 0x10000;
    return {static_cast<wchar_t>(0xD800 + (v >> 10)), static_cast<wchar_t>(0xDC00 + (v & 0x3FF))};
}
