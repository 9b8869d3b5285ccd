#pragma once
// zlib-format streams: archive entries of compression kind 3.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tavolle {

class ZlibDecoder {
  public:
    struct Result {
        std::size_t length = 0; // bytes stored in the output
        bool ok = false;        // false when the stream is damaged or does not fit the output
    };
    static Result decode(std::span<std::uint8_t> output, std::span<const std::uint8_t> input);
};

class ZlibEncoder {
  public:
    // At the highest compression level; the same input always gives the same stream.
    static std::vector<std::uint8_t> encode(std::span<const std::uint8_t> input);
};

} // namespace tavolle
