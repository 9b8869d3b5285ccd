#pragma once
// String literals of the script language and of listings: UTF-8 between double quotes, with
// \" \\ and \xNN (one raw byte) as the only escapes. Texts become GBK bytes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavolle::scriptc {

struct LiteralError {
    std::size_t offset; // bytes into the literal's body
    std::string message;
};

// The GBK bytes of a literal's body (the text between the quotes), or what is wrong with it.
// Which of the two holds is told by `error`.
struct DecodedLiteral {
    std::string gbk;
    std::optional<LiteralError> error;
};
DecodedLiteral decodeStringLiteral(std::string_view body);

// GBK text as a literal that decodes back to exactly the same bytes: readable characters as
// UTF-8, everything else (controls, bytes that are not GBK) as \xNN.
std::string quoteGbk(std::string_view gbk);

// The number of characters (UTF-8 code points) in the first `bytes` bytes of `utf8`.
int characterCount(std::string_view utf8, std::size_t bytes);

} // namespace tavolle::scriptc
