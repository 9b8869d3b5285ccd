#pragma once
// Decoding a HuffmanCodec stream of a known length from a player's file, with the proof that
// the stream really holds that many bytes (the decoder itself never runs short).

#include <cstdint>
#include <span>

namespace tavolle {

// Decodes `out.size()` bytes of `stream`; false when the stream ends before them or its code
// tree is damaged (`out` then holds whatever was decoded and is not to be used).
[[nodiscard]] bool DecodeWholeStream(std::span<std::uint8_t> out,
                                     std::span<const std::uint8_t> stream);

} // namespace tavolle
