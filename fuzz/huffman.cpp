// Huffman decoding of any stream, checked against the bit-by-bit reference; and the
// encoder's output decoded back.

#include "platform/bytes.h"
#include "resources/codec_reference.h"
#include "resources/huffman_codec.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // Short outputs, or (top bit set) long ones that take the several-codes table.
    const unsigned word = tavolle::platform::loadU16(data);
    const std::size_t length = word & 0x8000 ? std::size_t{word & 0x7FFF} * 8 : word % 20000;
    const std::span<const std::uint8_t> input(data + 2, size - 2);

    std::vector<std::uint8_t> fast(length), reference(length);
    tavolle::HuffmanCodec::decode(fast, input);
    tavolle::reference::huffmanDecode(reference, input);
    if (fast != reference) std::abort();

    const std::vector<std::uint8_t> coded = tavolle::HuffmanCodec::encode(input);
    std::vector<std::uint8_t> back(input.size());
    tavolle::HuffmanCodec::decode(back, coded);
    if (!std::equal(back.begin(), back.end(), input.begin())) std::abort();
    return 0;
}
