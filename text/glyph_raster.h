#pragma once
// Writing a glyph's coverage into a render surface as coloured, alpha-carrying pixels.

#include <cstdint>
#include <span>

#include "graphics/blend.h"

namespace tavolle {

class Surface;

// Coverage values 0..64 of a box, rows `stride` values apart, from the top.
struct CoverageMap {
    std::span<const std::uint8_t> values;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Writes the coverage into target with the box's top-left corner at (x, y): each covered pixel
// becomes GlyphPixel of its coverage in its row's colour (RowColour). Bold widens every row by
// a pixel: each pixel takes its own coverage plus its left neighbour's (64 at most), and the
// pixel after the last takes the last one's. Coverage 0 leaves a pixel as it was; pixels
// outside the target are not written. Rows the values do not hold are left out. Returns the
// width written: the box's, one more when bold.
int RenderCoverage(Surface& target, int x, int y, const CoverageMap& map, Pixel colour,
                   bool gradient, bool bold);

} // namespace tavolle
