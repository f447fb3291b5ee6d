/*
 * Reads a form description one token at a time. Next skips space and comments, starts a fresh
 * token at the current line and picks a reader by the first character; the readers advance pos_
 * and fill token_. The constructor reads nothing, so Next must run once before the first token can
 * be examined. The text is held as a view and has to outlive the lexer.
 */
#include "TFormLexer.h"

#include <cctype>
#include <limits>

#include "Exception.h"

namespace {
bool IsIdentStart(char c) {
    // The cast is needed because char may be signed: a UTF-8 byte above 127 would be negative, for
    // which isalpha is undefined.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}
bool IsSymbol(char c) {
    return c == '=' || c == ':' || c == '.' || c == '[' || c == ']' || c == ',' || c == '+';
}
}  // namespace

TFormLexer::TFormLexer(std::string_view text, String sourceName)
    : text_(text), source_(std::move(sourceName)) {}

String TFormLexer::ExpectIdent(const char* what) {
    if (token_.kind != TFormToken::Kind::Ident)
        Fail(String(what) + " expected");
    // Copied first, since Next replaces the token.
    String text = token_.text;
    Next();
    return text;
}

void TFormLexer::Expect(char symbol) {
    if (!token_.IsSymbol(symbol))
        Fail(String{'\'', symbol, '\''} + " expected");
    Next();
}

void TFormLexer::Fail(const String& fault) const {
    FailAt(token_.line, fault);
}

void TFormLexer::FailAt(int line, const String& fault) const {
    throw EReadError(source_, line, fault);
}

void TFormLexer::Next() {
    SkipSpaceAndComments();
    // Clears the text that ReadString appends to, and sets the kind to End, which is what stays
    // when the input is used up.
    token_ = TFormToken{};
    token_.line = line_;
    if (pos_ >= text_.size())
        return;
    const char c = text_[pos_];
    if (IsIdentStart(c)) {
        ReadIdent();
    } else if (IsDigit(c) ||
               ((c == '-' || c == '+') && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1])) || c == '$') {
        // A sign belongs to a number only with a digit right behind it. Otherwise '+' is read as a
        // symbol and '-' is refused.
        ReadInteger();
    } else if (c == '\'' || c == '#') {
        ReadString();
    } else if (IsSymbol(c)) {
        token_.kind = TFormToken::Kind::Symbol;
        token_.symbol = c;
        ++pos_;
    } else {
        const String shown = std::isprint(static_cast<unsigned char>(c))
                                 ? String{'\'', c, '\''}
                                 : "byte " + IntToStr(static_cast<unsigned char>(c));
        Fail("unexpected character " + shown);
    }
}

void TFormLexer::SkipSpaceAndComments() {
    // Repeats because a comment may be followed by more space and another comment. The line break
    // that ends a comment is left for the space loop, which counts it.
    for (;;) {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            if (text_[pos_] == '\n')
                ++line_;
            ++pos_;
        }
        if (text_.compare(pos_, 2, "//") != 0)
            return;
        while (pos_ < text_.size() && text_[pos_] != '\n')
            ++pos_;
    }
}

void TFormLexer::ReadIdent() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && IsIdentChar(text_[pos_]))
        ++pos_;
    token_.kind = TFormToken::Kind::Ident;
    token_.text = String(text_.substr(start, pos_ - start));
}

void TFormLexer::ReadInteger() {
    const char sign = text_[pos_];
    const bool negative = sign == '-';
    if (sign == '-' || sign == '+')
        ++pos_;
    const bool hex = text_[pos_] == '$';
    if (hex)
        ++pos_;
    const int base = hex ? 16 : 10;
    unsigned long long value = 0;
    std::size_t digits = 0;
    while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_])) &&
           (hex || IsDigit(text_[pos_]))) {
        const int d = IsDigit(text_[pos_]) ? text_[pos_] - '0' : (std::tolower(text_[pos_]) - 'a' + 10);
        // Tested before multiplying: value is at most 2^59 - 1 past this point, so times 16 plus
        // 15 gives at most 2^63 - 1 and cannot wrap around.
        if (value > (std::numeric_limits<unsigned long long>::max() >> 5))
            Fail("number too large");
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        ++pos_;
        ++digits;
    }
    // A lone $ ends up here.
    if (digits == 0)
        Fail("digits expected");
    // Without this, 12ab would be read as the integer 12 followed by the identifier ab.
    if (pos_ < text_.size() && IsIdentChar(text_[pos_]))
        Fail("malformed number");
    if (value > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
        Fail("number too large");
    token_.kind = TFormToken::Kind::Integer;
    token_.integer = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
}

// One token holds a run of adjacent quoted pieces and #nnn code points.
void TFormLexer::ReadString() {
    token_.kind = TFormToken::Kind::String;
    // 'a'#66'c' gives the single string aBc; a space between the pieces would end the token.
    while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
        if (text_[pos_] == '#') {
            ReadCharacterCode();
        } else {
            ReadQuoted();
        }
    }
}

void TFormLexer::ReadCharacterCode() {
    ++pos_;
    unsigned long code = 0;
    std::size_t digits = 0;
    // Eight digits at most keep the code below 100 million, so it cannot overflow before the range
    // test below.
    while (pos_ < text_.size() && IsDigit(text_[pos_]) && digits < 8) {
        code = code * 10 + static_cast<unsigned long>(text_[pos_++] - '0');
        ++digits;
    }
    if (digits == 0 || code > 0x10FFFF)
        Fail("malformed character code");
    AppendUtf8(token_.text, static_cast<char32_t>(code));
}

// A quoted piece ends at the line's end at the latest; '' inside it is one quote.
void TFormLexer::ReadQuoted() {
    ++pos_;
    for (;;) {
        // Since no string crosses a line break, line_ needs no counting here.
        if (pos_ >= text_.size() || text_[pos_] == '\n')
            Fail("unterminated string");
        if (text_[pos_] == '\'') {
            // Looks one character ahead, as a single quote ends the piece: 'don''t' gives don't.
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                token_.text += '\'';
                pos_ += 2;
                continue;
            }
            ++pos_;
            return;
        }
        token_.text += text_[pos_++];
    }
}
