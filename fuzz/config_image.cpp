// The configuration file as the settings program reads it, on arbitrary bytes: it never reads
// out of bounds, and an image it accepts is written back so that it reads as the same bytes.

#include "persist/config_file.h"

#include <cstdint>
#include <cstdlib>

using namespace tavolle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ConfigImage image{};
    if (decodeConfigImage({data, size}, image) != ConfigImageRead::Read) return 0;
    ConfigImage again{};
    if (decodeConfigImage(encodeConfigImage(image), again) != ConfigImageRead::Read ||
        again != image)
        std::abort();
    return 0;
}
