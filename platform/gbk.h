#pragma once
// GBK text, the encoding of every text the game shows or stores. Source files are UTF-8;
// these functions convert between the two (through iconv) and cut GBK strings only at
// character boundaries, without depending on the host's locale.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavolle::platform {

// A GBK double-byte character starts with a byte in 0x81..0xFE; every other byte is a
// single-byte character of its own.
constexpr bool isGbkLeadByte(std::uint8_t byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

// Length in bytes of the GBK character that starts at `at` (1 or 2; 1 for a lead byte
// that has no second byte before the end of the text).
std::size_t gbkCharLength(std::string_view text, std::size_t at);

// The longest prefix of `text` no longer than `maxBytes` that does not end inside a
// double-byte character.
std::size_t gbkPrefixLength(std::string_view text, std::size_t maxBytes);

// GBK to UTF-8; bytes that are not valid GBK become U+FFFD.
std::string gbkToUtf8(std::string_view gbk);

// UTF-8 to GBK. Fails (nullopt) on invalid UTF-8 or a character that GBK cannot hold, and
// then stores the byte offset of the offending character in *failedAt when given.
std::optional<std::string> utf8ToGbk(std::string_view utf8, std::size_t* failedAt = nullptr);

// UTF-8 text that is known to be representable (the program's own literals) as GBK;
// characters GBK cannot hold become '?'.
std::string gbk(std::string_view utf8);

} // namespace tavolle::platform
