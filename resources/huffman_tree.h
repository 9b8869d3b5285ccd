#pragma once
// The code tree at the head of a Huffman stream, shared by the fast decoder and the plain
// bit-by-bit reference decoder.

#include <array>
#include <cstdint>

namespace tavolle {

inline constexpr int kHuffmanFirstInternal = 256; // nodes 0..255 are the byte values
inline constexpr int kHuffmanNodeCount = 511;     // so at most 255 internal nodes

struct HuffmanTree {
    std::array<std::uint16_t, kHuffmanNodeCount> left{}, right{};
    int next = kHuffmanFirstInternal;

    // Reads a subtree, depth first: bit 1 is an internal node followed by its left and right
    // subtrees, bit 0 a leaf followed by its 8-bit value. Returns the node, or -1 when the
    // tree needs more than 255 internal nodes (then the whole tree counts as damaged). The
    // recursion is at most 256 deep, one level per internal node.
    template <class Bit, class Byte> int read(Bit&& bit, Byte&& byte) {
        if (!bit()) return static_cast<int>(byte());
        if (next >= kHuffmanNodeCount) return -1;
        const int node = next++;
        const int l = read(bit, byte);
        if (l < 0) return -1;
        const int r = read(bit, byte);
        if (r < 0) return -1;
        left[node] = static_cast<std::uint16_t>(l);
        right[node] = static_cast<std::uint16_t>(r);
        return node;
    }
};

} // namespace tavolle
