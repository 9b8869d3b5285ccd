#pragma once
// The blitter's per-pixel-alpha copy (mode 0) as a plain loop of its formula, left to the
// compiler to vectorise: the peer that shows what -O3 -mavx2 makes of the formula alone.

#include <cstdint>

namespace tavolle::bench {

// d := s where the source alpha is 0, the lerp of s over d by (256 - a)/256 where it is not,
// d unchanged under the empty source pixel 0. Rows are `pitch` pixels apart in both.
void plainAlphaBlitAvx2(std::uint32_t* dest, const std::uint32_t* source, int width, int height,
                        int pitch);

} // namespace tavolle::bench
