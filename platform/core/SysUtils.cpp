/*
 * Turns integers into text, encodes and decodes UTF-8 one code point at a time, and scales
 * integers; the functions share no state.
 */
#include "SysUtils.h"

String IntToStr(long long value) {
    return std::to_string(value);
}

void AppendUtf8(String& text, char32_t cp) {
    if (cp < 0x80) {
        text += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes 0xC3 0xA9: the top bits 3 go into the lead byte and the low six bits 0x29
        // into the second.
        text += static_cast<char>(0xC0 | (cp >> 6));
        text += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        text += static_cast<char>(0xE0 | (cp >> 12));
        text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        text += static_cast<char>(0xF0 | (cp >> 18));
        text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        AppendUtf8(text, 0xFFFD);
    }
}

// The index must be inside the text on entry. It moves by at least one byte even on malformed
// input, so a decoding loop ends.
char32_t NextUtf8(const String& text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed: 0xE2 followed by "A" gives U+FFFD, then "A" on the
        // next call.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

int MulDiv(int value, int numerator, int denominator) {
    if (denominator == 0)
        return value;
    return static_cast<int>(static_cast<long long>(value) * numerator / denominator);
}
