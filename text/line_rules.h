#pragma once
// The line-start and line-end rules of Chinese text: the punctuation that may not begin a
// line (closing marks, stops) and the marks that may not end one (opening brackets), as GBK
// double-byte characters.

#include <string_view>

namespace tavolle {

// Whether the character at the start of `gbk` (its first two bytes) may not begin a line.
bool IsNoLineStart(std::string_view gbk);
// Whether it may not end a line.
bool IsNoLineEnd(std::string_view gbk);

} // namespace tavolle
