// zlib decoding of any stream into an output of any size.

#include "platform/bytes.h"
#include "resources/zlib_codec.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::vector<std::uint8_t> out(tavolle::platform::loadU16(data) % 40000);
    const auto result = tavolle::ZlibDecoder::decode(out, {data + 2, size - 2});
    if (result.length > out.size()) std::abort();
    return 0;
}
