#pragma once
// Where a script's text may be cut. Texts are GBK and carry escapes introduced by "@" (a line
// break, a colour, a voice name ...); a text cut to fit a field ends between two whole
// characters and never inside an escape, whose half would show as text or read the next
// bytes as its digits.

#include <cstddef>
#include <string_view>

namespace tavolle {

// Length in bytes of the unit that starts at `at`: a whole escape, else one GBK character
// (never past the end of the text).
std::size_t ScriptTextUnitLength(std::string_view text, std::size_t at);

// The longest prefix of `text` of at most `maxBytes` bytes that ends between two units.
std::size_t ScriptTextPrefixLength(std::string_view text, std::size_t maxBytes);

} // namespace tavolle
