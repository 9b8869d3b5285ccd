/*
 * Maps each compression kind to its codec, in both directions. decodeEntry applies the size bound
 * before it allocates, then hands the new buffer to decodeEntryData; a caller that goes to
 * decodeEntryData directly brings its own buffer and skips the bound. No state is kept between
 * calls, and a kind outside the four falls through the switch to the failure result.
 */
#include "resources/entry_codec.h"

#include "resources/huffman_codec.h"
#include "resources/lzss_codec.h"
#include "resources/zlib_codec.h"

#include <algorithm>

namespace tavolle {

bool plausibleDecodedSize(Compression kind, std::span<const std::uint8_t> stored,
                          std::uint64_t size) {
    if (size > kLargestDecodedEntry) return false;
    const std::uint64_t in = stored.size();
    switch (kind) {
    case Compression::Stored:
        return size <= in;
    // A flag byte and eight references of two bytes give at most 8 × 18 bytes.
    case Compression::Lzss:
        // Those 17 stored bytes yield at most 144, a ratio of about 8.5, rounded up to 9.
        return size <= in * 9;
    case Compression::Huffman:
        // A lone leaf costs no bits per byte, so its output length has no bound; otherwise each
        // byte takes at least one bit.
        return HuffmanCodec::isSingleLeaf(stored) || size <= in * 8;
    // Deflate's best case is a 258-byte match in two bits.
    case Compression::Zlib:
        // Four such matches fit in one byte: 4 × 258 = 1032.
        return size <= in * 1032;
    }
    return false;
}

bool decodeEntryData(Compression kind, std::span<const std::uint8_t> stored,
                     std::span<std::uint8_t> output) {
    std::fill(output.begin(), output.end(), 0);
    bool ok = false;
    switch (kind) {
    case Compression::Stored:
        // Surplus stored bytes are ignored: 10 stored bytes for an 8-byte output copy the first 8.
        ok = stored.size() >= output.size();
        if (ok) std::copy_n(stored.begin(), output.size(), output.begin());
        break;
    case Compression::Lzss: {
        // A stream that ends early leaves the rest of the entry zero.
        const std::size_t decoded = LzssDecoder::decode(output, stored);
        std::fill(output.begin() + static_cast<std::ptrdiff_t>(decoded), output.end(), 0);
        ok = true;
        break;
    }
    case Compression::Huffman:
        HuffmanCodec::decode(output, stored);
        ok = true;
        break;
    case Compression::Zlib:
        ok = ZlibDecoder::decode(output, stored).ok;
        break;
    }
    if (!ok) std::fill(output.begin(), output.end(), 0);
    return ok;
}

std::optional<std::vector<std::uint8_t>>
decodeEntry(Compression kind, std::span<const std::uint8_t> stored, std::uint64_t size) {
    if (!plausibleDecodedSize(kind, stored, size)) return std::nullopt;
    // The bound caps size at 2^30, so the cast loses nothing even with a 32-bit size_t.
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    if (!decodeEntryData(kind, stored, data)) return std::nullopt;
    return data;
}

std::optional<std::vector<std::uint8_t>> encodeEntryData(Compression kind,
                                                         std::span<const std::uint8_t> data) {
    switch (kind) {
    case Compression::Stored:
        return std::vector<std::uint8_t>(data.begin(), data.end());
    case Compression::Lzss:
        return LzssEncoder::encode(data);
    case Compression::Huffman:
        return HuffmanCodec::encode(data);
    case Compression::Zlib:
        return ZlibEncoder::encode(data);
    }
    return std::nullopt;
}

} // namespace tavolle
