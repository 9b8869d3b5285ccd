#include "persist/whole_stream.h"

#include "resources/huffman_codec.h"

#include <algorithm>
#include <vector>

namespace tavolle {
namespace {

// Enough zero bytes after a stream to hold a whole code tree (at most 320 bytes) and one more
// code (at most 255 bits).
constexpr std::size_t kProbePadding = 512;

} // namespace

// The decoder reads past its input as 0xFF bytes and never reports running short, so the
// stream is decoded a second time with zero bytes behind it: where a code ran past the end,
// the two decodings go opposite ways down the tree and differ. A tree the decoder refuses
// decodes as 0xFF bytes only, which a sound stream gives only from a tree of that single leaf.
bool DecodeWholeStream(std::span<std::uint8_t> out, std::span<const std::uint8_t> stream) {
    HuffmanCodec::decode(out, stream);
    std::vector<std::uint8_t> padded(stream.begin(), stream.end());
    padded.resize(stream.size() + kProbePadding, 0);
    std::vector<std::uint8_t> probe(out.size());
    HuffmanCodec::decode(probe, padded);
    if (!std::equal(out.begin(), out.end(), probe.begin())) return false;
    const bool allFF =
        std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == 0xFF; });
    return !allFF || HuffmanCodec::isSingleLeaf(stream);
}

} // namespace tavolle
