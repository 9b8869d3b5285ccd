/*
 * Writes a glyph into a surface row by row, skipping whatever lies outside the target or is not
 * held by the values.
 */
#include "text/glyph_raster.h"

#include <algorithm>

#include "graphics/surface.h"
#include "text/text_style.h"

namespace tavolle {
namespace {

constexpr int kFullCoverage = 64;

// Rows of the map that its values really hold.
int heldRows(const CoverageMap& map) {
    if (map.width <= 0 || map.height <= 0 || map.stride < map.width) return 0;
    const std::size_t size = map.values.size();
    if (size < std::size_t(map.width)) return 0;
    // The last row needs only its width, not a full stride: width 10, stride 12 and 34 values give
    // 24 / 12 + 1 = 3 rows.
    const std::size_t rows = (size - map.width) / map.stride + 1;
    return static_cast<int>(std::min<std::size_t>(rows, map.height));
}

} // namespace

int RenderCoverage(Surface& target, int x, int y, const CoverageMap& map, Pixel colour,
                   bool gradient, bool bold) {
    const int width = map.width + (bold ? 1 : 0);
    const int rows = heldRows(map);
    if (target.empty()) return width;
    // Only the columns inside the target are written.
    const int first = std::max(0, -x);
    const int last = std::min(width, target.width() - x);
    for (int r = 0; r < rows; ++r) {
        const int ty = y + r;
        if (ty < 0 || ty >= target.height()) continue;
        const std::uint8_t* in = map.values.data() + std::size_t(r) * map.stride;
        // Takes the map's full height, not the rows held, so missing rows do not shift the
        // gradient.
        const Pixel rowColour = RowColour(colour, r, map.height, gradient);
        Pixel* out = target.row(ty);
        for (int c = first; c < last; ++c) {
            // The extra bold column has no value of its own; reading one would go past the row.
            int v = c < map.width ? in[c] : 0;
            if (bold && c > 0) v = std::min(v + in[c - 1], kFullCoverage);
            if (v != 0) out[x + c] = GlyphPixel(std::min(v, kFullCoverage), rowColour);
        }
    }
    return width;
}

} // namespace tavolle
