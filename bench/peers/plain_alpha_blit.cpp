// Compiled with -O3 -mavx2 (bench/CMakeLists.txt) and called only on processors with AVX2.
// Everything it uses is its own, so that no code built for AVX2 is shared with other callers.

#include "bench/peers/plain_alpha_blit.h"

namespace tavolle::bench {
namespace {

inline std::uint32_t lerp(std::uint32_t p, std::uint32_t q, std::uint32_t k) {
    const std::uint32_t rb = ((((q & 0xFF00FFu) - (p & 0xFF00FFu)) * k) >> 8) + (p & 0xFF00FFu);
    const std::uint32_t g = ((((q & 0xFF00u) - (p & 0xFF00u)) * k) >> 8) + (p & 0xFF00u);
    return (rb & 0xFF00FFu) | (g & 0xFF00u);
}

} // namespace

void plainAlphaBlitAvx2(std::uint32_t* dest, const std::uint32_t* source, int width, int height,
                        int pitch) {
    for (int y = 0; y < height; ++y) {
        std::uint32_t* __restrict d = dest + std::size_t(y) * pitch;
        const std::uint32_t* __restrict s = source + std::size_t(y) * pitch;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = s[x], a = p >> 24;
            const std::uint32_t r = a == 0 ? p : lerp(p, d[x], 256 - a);
            d[x] = p == 0 ? d[x] : r;
        }
    }
}

} // namespace tavolle::bench
