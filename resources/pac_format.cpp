/*
 * Reads an archive's index from both ends of the file: the header gives the entry count and
 * compression kind, and the last four bytes give the coded index's length, hence its start. The
 * coded bytes are unmasked, Huffman-decoded and cut into records. Damage to the frame yields
 * nullopt, while a record that reaches past the file's end costs only itself.
 */
#include "resources/pac_format.h"

#include "platform/bytes.h"
#include "resources/huffman_codec.h"

#include <cstring>

namespace tavolle {

std::uint64_t storedExtent(Compression kind, std::uint64_t size, std::uint64_t storedSize) {
    return kind == Compression::Stored ? size : storedSize;
}

std::optional<PacIndex> readPacIndex(platform::File& file) {
    const std::uint64_t fileSize = file.size();
    // With at least 16 bytes present, the subtractions from fileSize below cannot wrap.
    if (fileSize < kPacHeaderSize + 4) return std::nullopt;
    std::uint8_t header[kPacHeaderSize];
    std::uint8_t tail[4];
    if (file.readAt(0, header) != sizeof header || file.readAt(fileSize - 4, tail) != sizeof tail)
        return std::nullopt;
    if (std::memcmp(header, kPacSignature, sizeof kPacSignature) != 0) return std::nullopt;

    const std::uint32_t count = platform::loadU32(header + 4);
    const std::uint32_t indexLength = platform::loadU32(tail);
    if (indexLength > fileSize - kPacHeaderSize - 4) return std::nullopt;
    // Each index byte takes at least one bit of code, so a claimed index larger than eight
    // times its coded length is damage, not data, and is refused before anything is allocated.
    const std::uint64_t indexSize = std::uint64_t{count} * kPacRecordSize;
    if (indexSize > std::uint64_t{indexLength} * 8) return std::nullopt;

    std::vector<std::uint8_t> coded(indexLength);
    if (file.readAt(fileSize - 4 - indexLength, coded) != coded.size()) return std::nullopt;
    for (std::uint8_t& byte : coded)
        byte ^= kPacIndexMask;
    // The Huffman stream does not carry its decoded length, so the record count must size this
    // buffer first.
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(indexSize));
    HuffmanCodec::decode(raw, coded);

    PacIndex index;
    index.kind = static_cast<Compression>(platform::loadU32(header + 8));
    index.records.reserve(count);
    for (std::size_t at = 0; at < raw.size(); at += kPacRecordSize) {
        const std::uint8_t* record = raw.data() + at;
        PacRecord entry;
        entry.name = platform::fixedField({record, kPacMaxNameLength});
        entry.offset = platform::loadU32(record + 64);
        entry.size = platform::loadU32(record + 68);
        entry.storedSize = platform::loadU32(record + 72);
        // The sum is taken in 64 bits: offset 0xFFFFFFF0 plus extent 0x20 would wrap to 0x10 in 32
        // bits and pass. Data ending exactly at the file's end is accepted.
        if (std::uint64_t{entry.offset} + storedExtent(index.kind, entry.size, entry.storedSize) >
            fileSize) {
            // After a refusal, positions in records no longer match positions in the index.
            ++index.refused;
            continue;
        }
        index.records.push_back(std::move(entry));
    }
    return index;
}

} // namespace tavolle
