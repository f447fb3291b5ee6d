// Text crosses the API as UTF-16: every string the system gives back becomes valid UTF-8, a surrogate
// without its other half as U+FFFD.

#include "Win32Api.h"

#include <gtest/gtest.h>

#include "Win32Convert.h"

// Compares the exact UTF-8 bytes Narrow gives for whole and broken surrogate pairs, then checks
// that Widen restores a well-formed string.
TEST(Narrow, GivesValidUtf8ForEveryUtf16String) {
    // Where a "b" follows the bytes of U+FFFD, the literal is split in two: b is a hexadecimal
    // digit and would otherwise be read as part of the \xbd escape.
    const struct {
        const char* name;
        std::wstring wide;
        String narrow;
    } cases[] = {
        {"ASCII and a two-byte letter", L"Form1 \u00e9", "Form1 \xc3\xa9"},
        {"a surrogate pair", std::wstring{L'a', wchar_t(0xD83D), wchar_t(0xDE00)}, "a\xf0\x9f\x98\x80"},
        {"a high surrogate before a letter", std::wstring{L'a', wchar_t(0xD800), L'b'},
         "a\xef\xbf\xbd"
         "b"},
        {"a high surrogate at the end", std::wstring{L'a', wchar_t(0xD800)}, "a\xef\xbf\xbd"},
        {"a low surrogate alone", std::wstring{wchar_t(0xDC00), L'b'},
         "\xef\xbf\xbd"
         "b"},
        {"two high surrogates then a low", std::wstring{wchar_t(0xD800), wchar_t(0xD83D), wchar_t(0xDE00)},
         "\xef\xbf\xbd\xf0\x9f\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Narrow(c.wide), c.narrow);
    }
}

TEST(Widen, RoundTripsWhatNarrowGives) {
    // Every surrogate here has its other half; a lone one would come back as U+FFFD and not match.
    const std::wstring text{L'x', wchar_t(0xD83D), wchar_t(0xDE00), L'\u00e9'};
    EXPECT_EQ(Widen(Narrow(text)), text);
}
