#pragma once

#include <string_view>

#include "SysUtils.h"
#include "TFormToken.h"

// Splits a form description into tokens: identifiers, integers (decimal or $hex, with a sign),
// strings (quoted pieces and #nnn code points, adjacent ones joined), and the symbols = : . [ ] , +.
// White space and // comments separate them. Every fault raises EReadError at its line.
class TFormLexer {
public:
    // `sourceName` names the description in error messages.
    TFormLexer(std::string_view text, String sourceName);

    const TFormToken& Token() const { return token_; }
    // Moves to the next token.
    void Next();
    // The line the lexer has read up to.
    int Line() const { return line_; }
    const String& SourceName() const { return source_; }

    // Reads an identifier and moves on; `what` names it in the error when there is none.
    String ExpectIdent(const char* what);
    // Reads the symbol and moves on.
    void Expect(char symbol);

    // Raises EReadError at the current token's line, or at `line`.
    [[noreturn]] void Fail(const String& fault) const;
    [[noreturn]] void FailAt(int line, const String& fault) const;

private:
    void SkipSpaceAndComments();
    void ReadIdent();
    void ReadInteger();
    void ReadString();
    void ReadCharacterCode();
    void ReadQuoted();

    std::string_view text_;
    String source_;
    std::size_t pos_ = 0;
    int line_ = 1;
    TFormToken token_;
};
