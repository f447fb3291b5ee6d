#include "LetterCase.h"

namespace {
bool InRange(char32_t c, char32_t low, char32_t high) {
    return c >= low && c <= high;
}

// In these blocks capitals and small letters alternate, the capital first, from `pairsFrom` on.
char32_t LowerInPairs(char32_t c, char32_t pairsFrom) {
    return (c - pairsFrom) % 2 == 0 ? c + 1 : c;
}

char32_t LowerLatin(char32_t c) {
    if (InRange(c, U'A', U'Z'))
        return c + 0x20;
    if (InRange(c, 0xC0, 0xDE) && c != 0xD7)  // not the multiplication sign
        return c + 0x20;
    if (c == 0x130)  // capital I with dot above: its simple small letter is the plain i
        return U'i';
    if (c == 0x178)  // capital Y with diaeresis, whose small letter is in Latin-1
        return 0xFF;
    if (InRange(c, 0x100, 0x137) || InRange(c, 0x14A, 0x177))
        return LowerInPairs(c, 0x100);
    if (InRange(c, 0x139, 0x148) || InRange(c, 0x179, 0x17E))
        return LowerInPairs(c, 0x139);
    return c;
}

char32_t LowerGreek(char32_t c) {
    if (InRange(c, 0x391, 0x3AB) && c != 0x3A2)  // U+03A2 is unassigned
        return c + 0x20;
    switch (c) {
        case 0x386:
            return 0x3AC;
        case 0x388:
        case 0x389:
        case 0x38A:
            return c + 0x25;
        case 0x38C:
            return 0x3CC;
        case 0x38E:
        case 0x38F:
            return c + 0x3F;
        default:
            return c;
    }
}

char32_t LowerCyrillic(char32_t c) {
    if (InRange(c, 0x400, 0x40F))
        return c + 0x50;
    if (InRange(c, 0x410, 0x42F))
        return c + 0x20;
    if (InRange(c, 0x460, 0x481) || InRange(c, 0x48A, 0x4BF) || InRange(c, 0x4D0, 0x52F))
        return LowerInPairs(c, 0x460);
    if (c == 0x4C0)
        return 0x4CF;
    if (InRange(c, 0x4C1, 0x4CE))
        return LowerInPairs(c, 0x4C1);
    return c;
}

std::size_t EncodedLength(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}
}  // namespace

char32_t LowerCaseCodePoint(char32_t c) {
    if (c < 0x370)
        return LowerLatin(c);
    if (c < 0x400)
        return LowerGreek(c);
    if (c < 0x530)
        return LowerCyrillic(c);
    return c;
}

String LowerCaseUtf8(const String& text, std::size_t first) {
    String result;
    result.reserve(text.size());
    std::size_t index = 0;
    for (std::size_t count = 0; index < text.size(); ++count) {
        const std::size_t start = index;
        const char32_t c = NextUtf8(text, index);
        const char32_t lower = count >= first ? LowerCaseCodePoint(c) : c;
        // A malformed or over-long sequence is copied byte for byte, never re-encoded.
        if (lower != c && EncodedLength(c) == index - start)
            AppendUtf8(result, lower);
        else
            result.append(text, start, index - start);
    }
    return result;
}
