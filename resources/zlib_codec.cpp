#include "resources/zlib_codec.h"

#include <zlib.h>

namespace tavolle {

ZlibDecoder::Result ZlibDecoder::decode(std::span<std::uint8_t> output,
                                        std::span<const std::uint8_t> input) {
    std::uint8_t none = 0; // zlib wants a real pointer even for an empty buffer
    uLongf length = output.size();
    const int status = ::uncompress(output.empty() ? &none : output.data(), &length,
                                    input.empty() ? &none : input.data(), input.size());
    Result result;
    result.ok = status == Z_OK;
    result.length = length; // zlib reports what it wrote, also on failure
    return result;
}

std::vector<std::uint8_t> ZlibEncoder::encode(std::span<const std::uint8_t> input) {
    std::uint8_t none = 0;
    uLongf length = ::compressBound(input.size());
    std::vector<std::uint8_t> output(length);
    if (::compress2(output.data(), &length, input.empty() ? &none : input.data(), input.size(),
                    Z_BEST_COMPRESSION) != Z_OK)
        return {};
    output.resize(length);
    return output;
}

} // namespace tavolle
