/*
 * Builds the archive in memory in one pass: each member is encoded and appended while its index
 * record notes where the data went. The finished index is then Huffman-coded, masked and appended,
 * with its length last so a reader can find it from the file's end. A failure at any step discards
 * the partial output.
 */
#include "resources/pac_writer.h"

#include "platform/bytes.h"
#include "resources/entry_codec.h"
#include "resources/huffman_codec.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tavolle {

std::optional<std::vector<std::uint8_t>> buildPac(Compression kind,
                                                  std::span<const PacMember> members) {
    if (static_cast<std::uint32_t>(kind) > kLastCompression) return std::nullopt;
    constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max();
    // At most 56512727 members, whose index of 4294967252 bytes still fits 32 bits.
    if (members.size() > kLimit / kPacRecordSize) return std::nullopt;

    std::vector<std::uint8_t> out(kPacHeaderSize);
    std::memcpy(out.data(), kPacSignature, sizeof kPacSignature);
    platform::storeU32(&out[4], static_cast<std::uint32_t>(members.size()));
    platform::storeU32(&out[8], static_cast<std::uint32_t>(kind));

    // Zero-filled, so a name of at most 63 bytes is followed by its terminating NUL.
    std::vector<std::uint8_t> index(members.size() * kPacRecordSize);
    std::uint8_t* record = index.data();
    for (const PacMember& member : members) {
        if (member.name.empty() || member.name.size() > kPacMaxNameLength ||
            member.name.find('\0') != std::string::npos || member.data.size() > kLimit)
            return std::nullopt;
        auto stored = encodeEntryData(kind, member.data);
        // Checked before the record is written, so the casts to 32 bits below lose nothing.
        if (!stored || out.size() + stored->size() > kLimit) return std::nullopt;
        std::copy(member.name.begin(), member.name.end(), record);
        // The offset is the output's size before this member's data is appended; the first member
        // gets 12.
        platform::storeU32(record + 64, static_cast<std::uint32_t>(out.size()));
        platform::storeU32(record + 68, static_cast<std::uint32_t>(member.data.size()));
        platform::storeU32(record + 72, static_cast<std::uint32_t>(stored->size()));
        record += kPacRecordSize;
        out.insert(out.end(), stored->begin(), stored->end());
    }

    std::vector<std::uint8_t> coded = HuffmanCodec::encode(index);
    for (std::uint8_t& byte : coded)
        byte ^= kPacIndexMask;
    if (out.size() + coded.size() + 4 > kLimit) return std::nullopt;
    out.insert(out.end(), coded.begin(), coded.end());
    std::uint8_t length[4];
    platform::storeU32(length, static_cast<std::uint32_t>(coded.size()));
    out.insert(out.end(), length, length + 4);
    return out;
}

} // namespace tavolle
