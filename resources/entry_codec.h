#pragma once
// Turning an archive entry's stored bytes into its data and back, by compression kind.

#include "resources/pac_format.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavolle {

// The largest entry decoded into memory; larger data is stored and read in place.
inline constexpr std::uint64_t kLargestDecodedEntry = std::uint64_t{1} << 30;

// Whether `stored` bytes of this kind could decode to `size` bytes: no codec expands data
// beyond a fixed ratio (LZSS 9, Huffman 8 unless the tree is a single leaf, zlib 1032), so a
// larger claim comes from a damaged index and is refused before any memory is allocated.
bool plausibleDecodedSize(Compression kind, std::span<const std::uint8_t> stored,
                          std::uint64_t size);

// Decodes into `output` (the entry's decoded size). The output is zero-filled first and
// again on failure: an unknown kind, a damaged zlib stream, or stored data shorter than a
// stored entry's size. LZSS and Huffman streams always decode; damage gives wrong bytes.
[[nodiscard]] bool decodeEntryData(Compression kind, std::span<const std::uint8_t> stored,
                                   std::span<std::uint8_t> output);

// The entry's data, after the plausibility check; nullopt when it fails or decoding fails.
std::optional<std::vector<std::uint8_t>>
decodeEntry(Compression kind, std::span<const std::uint8_t> stored, std::uint64_t size);

// The stored form of `data`; nullopt for an unknown kind.
std::optional<std::vector<std::uint8_t>> encodeEntryData(Compression kind,
                                                         std::span<const std::uint8_t> data);

} // namespace tavolle
