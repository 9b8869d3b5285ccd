#pragma once
// Names compared without regard to case the way the game's own system compares them: only the
// bytes 'A'..'Z' fold to 'a'..'z'; every other byte, of any encoding, stays as it is.

#include <algorithm>
#include <string_view>

namespace tavolle::platform {

constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

} // namespace tavolle::platform
