// LZSS decoding of any stream, checked against the ring-buffer reference; and the encoder's
// output decoded back.

#include "platform/bytes.h"
#include "resources/codec_reference.h"
#include "resources/lzss_codec.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // Yields 0 to 39999, so the output may be empty or too small for what the stream holds; a
    // loaded 50000 becomes 10000.
    const std::size_t capacity = tavolle::platform::loadU16(data) % 40000;
    const std::span<const std::uint8_t> input(data + 2, size - 2);

    std::vector<std::uint8_t> fast(capacity), reference(capacity);
    // Cutting each buffer to the length its decoder returned makes the comparison below catch a
    // differing length as well as differing bytes.
    fast.resize(tavolle::LzssDecoder::decode(fast, input));
    reference.resize(tavolle::reference::lzssDecode(reference, input));
    if (fast != reference) std::abort();

    const std::vector<std::uint8_t> coded = tavolle::LzssEncoder::encode(input);
    std::vector<std::uint8_t> back(input.size());
    if (tavolle::LzssDecoder::decode(back, coded) != input.size()) std::abort();
    if (!std::equal(back.begin(), back.end(), input.begin())) std::abort();
    return 0;
}
