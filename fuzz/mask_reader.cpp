// Mask maps of any length merged into surfaces of any small size, in every reading order.

#include <cstdint>

#include "graphics/surface.h"
#include "graphics/surface_load.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    // The first bytes choose the surface and the options; the rest is the map.
    const int width = data[0] % 64 + 1;
    const int height = data[1] % 64 + 1;
    const int options = data[2];
    tavolle::Surface surface(width, height, false);
    tavolle::MergeMask(surface, {data + 3, size - 3}, options & 1, options & 2, options & 4);
    return 0;
}
