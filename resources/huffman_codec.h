#pragma once
// HuffmanCodec: a static two-pass Huffman coder over bytes. The code tree travels at the head
// of the stream (depth first: bit 1 + left + right for an internal node, bit 0 + 8 bits for a
// leaf), then each byte's code (0 = left, 1 = right), bits packed most significant first,
// then seven 0 bits that complete the last byte. The decoded length is not in the stream:
// the caller knows it. The archive index, compressed archive entries, the configuration file
// and the save files use this format, so the encoder's output is fixed to the bit.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tavolle {

class HuffmanCodec {
  public:
    // Encodes `input` into `output`; bytes past the output's end are dropped. Returns the
    // bytes stored. Inputs of 4 GiB or more are refused (0).
    static std::size_t encode(std::span<std::uint8_t> output, std::span<const std::uint8_t> input);
    // The whole encoded stream.
    static std::vector<std::uint8_t> encode(std::span<const std::uint8_t> input);
    // The longest stream `inputSize` bytes can give: a tree of at most 256 leaves of 9 bits and
    // 255 internal nodes of 1 bit (320 bytes), and codes that never average more than the 8
    // bits of a plain byte (a Huffman code is the shortest prefix code, and 8-bit codes for
    // every byte are one). An output of this size always takes the whole stream.
    static constexpr std::size_t maxEncodedSize(std::size_t inputSize) { return inputSize + 320; }

    // Decodes exactly output.size() bytes and returns that count. Input past its end reads as
    // 0xFF bytes; a damaged tree (more than 255 internal nodes) decodes as 0xFF bytes.
    static std::size_t decode(std::span<std::uint8_t> output, std::span<const std::uint8_t> input);

    // True when the stream's tree is a single leaf: every decoded byte is that leaf and takes
    // no input, so any decoded length is possible.
    static bool isSingleLeaf(std::span<const std::uint8_t> input) {
        return !input.empty() && (input[0] & 0x80) == 0;
    }
};

} // namespace tavolle
