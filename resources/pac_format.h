#pragma once
// The .pac archive file, read by the game and written by the authoring tool. All numbers are
// little-endian.
//
//   0   "PAC" and one byte that is not examined
//   4   entry count N
//   8   compression kind of every entry (0 stored, 1 LZSS, 2 Huffman, 3 zlib)
//   12  entry data, at the offsets the index gives
//   size - 4 - L   the index: N records of 76 bytes, Huffman-coded, every byte then
//                  exclusive-ored with kPacIndexMask
//   size - 4       L, the index's length
//
// An index record: name (64 bytes, NUL-terminated), data offset from the start of the file,
// decoded size, stored size.

#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavolle {

enum class Compression : std::uint32_t { Stored = 0, Lzss = 1, Huffman = 2, Zlib = 3 };
inline constexpr std::uint32_t kLastCompression = 3;

// The index scramble byte, shared by the reader and the builder of archives.
inline constexpr std::uint8_t kPacIndexMask = 0xA7;

inline constexpr char kPacSignature[3] = {'P', 'A', 'C'};
inline constexpr std::size_t kPacHeaderSize = 12;
inline constexpr std::size_t kPacRecordSize = 76;
inline constexpr std::size_t kPacNameField = 64;
inline constexpr std::size_t kPacMaxNameLength = kPacNameField - 1;

struct PacRecord {
    std::string name; // GBK, at most 63 bytes
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::uint32_t storedSize = 0;
};

struct PacIndex {
    Compression kind = Compression::Stored;
    std::vector<PacRecord> records; // in index order
    std::size_t refused = 0;        // records whose data lies outside the file
};

// The archive's index, or nullopt for a file that is no archive (too short, no signature)
// or whose index does not fit the file. Records whose data lies outside the file are left
// out and counted; a name without its terminator is cut to 63 bytes.
[[nodiscard]] std::optional<PacIndex> readPacIndex(platform::File& file);

// The bytes of a record's data in the file: its decoded size for stored entries, its stored
// size for compressed ones.
std::uint64_t storedExtent(Compression kind, std::uint64_t size, std::uint64_t storedSize);

} // namespace tavolle
