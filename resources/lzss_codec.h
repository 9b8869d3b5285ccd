#pragma once
// LZSS with a 4096-byte ring, matches of 3 to 18 bytes: archive entries of compression kind 1.
// A flag byte, used least significant bit first, precedes each group of eight items: bit 1 is
// a literal byte, bit 0 a reference of two bytes b0 b1 to ring position
// b0 | (b1 & 0xF0) << 4 and length (b1 & 0x0F) + 3. The ring starts zero-filled and is first
// written at index 4078.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tavolle {

inline constexpr std::size_t kLzssRingSize = 4096;
inline constexpr std::size_t kLzssMaxMatch = 18;
inline constexpr std::size_t kLzssMinMatch = 3;
inline constexpr std::size_t kLzssFirstIndex = kLzssRingSize - kLzssMaxMatch; // 4078

class LzssDecoder {
  public:
    // Decodes into `output` until it is full or the input runs out (also inside a
    // reference); returns the bytes stored. Up to 26 bytes past that count may be
    // overwritten when the input ends early.
    static std::size_t decode(std::span<std::uint8_t> output, std::span<const std::uint8_t> input);
};

class LzssEncoder {
  public:
    // A stream that LzssDecoder turns back into `input`; the same input always gives the
    // same stream.
    static std::vector<std::uint8_t> encode(std::span<const std::uint8_t> input);
};

} // namespace tavolle
