#pragma once
// Splits script source (UTF-8) into tokens. Line ends are tokens of their own, except inside
// parentheses and brackets, so a statement ends at the end of its line unless a call or an
// index is still open.

#include "tools/scriptc/diagnostics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavolle::scriptc {

enum class TokenKind {
    Identifier, // ASCII letters, digits and "_", or any other letter (Chinese names are fine)
    Number,
    String, // `text` holds the GBK bytes
    Symbol, // punctuation and operators; `text` holds it
    LineEnd,
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    std::int32_t number = 0;
    SourceLocation where;

    bool is(std::string_view symbol) const {
        return (kind == TokenKind::Symbol || kind == TokenKind::Identifier) && text == symbol;
    }
};

// The tokens of `source`, always ending with an End token. Errors go to `diagnostics`; the
// bad text is skipped.
std::vector<Token> tokenize(std::string_view source, const std::string* fileName,
                            Diagnostics& diagnostics);

} // namespace tavolle::scriptc
