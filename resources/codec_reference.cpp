/*
 * Decodes Huffman and LZSS data into a buffer of fixed size, without reading past the input or
 * writing past the output. The Huffman decoder reads its tree and then the codes from one
 * continuous bit stream, while the LZSS decoder sends literals and matches alike through a shared
 * ring.
 */
#include "resources/codec_reference.h"

#include "resources/huffman_tree.h"
#include "resources/lzss_codec.h"

#include <array>

namespace tavolle::reference {

std::size_t huffmanDecode(std::span<std::uint8_t> output, std::span<const std::uint8_t> input) {
    std::size_t index = 0;
    unsigned buffer = 0, bitsLeft = 0;
    auto bit = [&]() -> unsigned {
        if (bitsLeft == 0) {
            // Bits are taken from the highest down; once the input is used up, they all read as 1.
            buffer = index < input.size() ? input[index++] : 0xFF;
            bitsLeft = 8;
        }
        --bitsLeft;
        return (buffer >> bitsLeft) & 1;
    };
    auto byte = [&] {
        unsigned value = 0;
        for (int i = 0; i < 8; ++i)
            value = value << 1 | bit();
        return value;
    };
    HuffmanTree tree;
    const int root = tree.read(bit, byte);
    for (std::uint8_t& out : output) {
        int node = root;
        while (node >= kHuffmanFirstInternal)
            node = bit() ? tree.right[node] : tree.left[node];
        out = static_cast<std::uint8_t>(node); // a damaged tree (-1) gives 0xFF
    }
    return output.size();
}

std::size_t lzssDecode(std::span<std::uint8_t> output, std::span<const std::uint8_t> input) {
    std::array<std::uint8_t, kLzssRingSize> ring{};
    std::size_t w = kLzssFirstIndex, in = 0, out = 0;
    auto store = [&](std::uint8_t byte) {
        // Bytes beyond the output are dropped but still enter the ring.
        if (out < output.size()) output[out++] = byte;
        ring[w] = byte;
        w = (w + 1) % kLzssRingSize;
    };
    unsigned flags = 0;
    for (;;) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (in >= input.size()) break;
            // The set upper bits count the flags: after eight shifts bit 8 is clear, and the next
            // flag byte is loaded.
            flags = input[in++] | 0xFF00u;
        }
        if (flags & 1) {
            if (in >= input.size()) break;
            store(input[in++]);
        } else {
            if (in >= input.size()) break;
            const unsigned b0 = input[in++];
            if (in >= input.size()) break;
            const unsigned b1 = input[in++];
            // A ring index, not a distance back: b0 = 0x34 and b1 = 0x52 give position 0x534 and
            // length 2 + kLzssMinMatch.
            const unsigned position = b0 | (b1 & 0xF0) << 4;
            const unsigned length = (b1 & 0x0F) + kLzssMinMatch;
            // Each byte is stored before the next is fetched, so a match may overlap its own
            // output and repeat it.
            for (unsigned k = 0; k < length; ++k)
                store(ring[(position + k) % kLzssRingSize]);
        }
    }
    return out;
}

} // namespace tavolle::reference
