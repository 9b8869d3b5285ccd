#pragma once
// Plain decoders that follow the formats step by step: a Huffman decoder that walks the
// tree one bit at a time, and an LZSS decoder over a real 4096-byte ring. The fast decoders
// are checked against them (tests, fuzzing) and measured beside them (benchmarks).

#include <cstddef>
#include <cstdint>
#include <span>

namespace tavolle::reference {

std::size_t huffmanDecode(std::span<std::uint8_t> output, std::span<const std::uint8_t> input);
std::size_t lzssDecode(std::span<std::uint8_t> output, std::span<const std::uint8_t> input);

} // namespace tavolle::reference
