/*
 * Converts between list items and track pixels. Make brings the sizes into range first, and the
 * other methods divide by range on the strength of that.
 */
#include "controls/scroll_geometry.h"

#include <algorithm>
#include <cstdint>

namespace tavolle::controls {

ScrollGeometry ScrollGeometry::Make(int top, int height, int position, int page, int range) {
    ScrollGeometry g;
    g.top = top;
    g.height = std::max(height, 0);
    // The order matters: page is limited by range, and Clamp needs both to find the last position.
    g.range = std::max(range, 1);
    g.page = std::clamp(page, 0, g.range);
    g.position = g.Clamp(position);
    return g;
}

int ScrollGeometry::Clamp(int p) const {
    return std::clamp(p, 0, std::max(lastPosition(), 0));
}

// Products in 64 bits: a tall page (thousands of pixels) over a long bar stays exact.
int ScrollGeometry::thumbTop() const {
    return top + static_cast<int>(std::int64_t{height} * position / range);
}

int ScrollGeometry::thumbBottom() const {
    return top + static_cast<int>(std::int64_t{height} * (position + page) / range) + 1;
}

BarPart ScrollGeometry::HitPart(int y) const {
    if (y < thumbTop()) return BarPart::AboveThumb;
    if (y > thumbBottom()) return BarPart::BelowThumb;
    return BarPart::Thumb;
}

int ScrollGeometry::DragPosition(int startPosition, int startY, int y) const {
    if (height <= 0) return Clamp(startPosition);
    // Counted from the drag's start, so rounding never builds up: with 50 items on 200 pixels, 8
    // pixels move 2 items and 3 move none.
    const std::int64_t moved = std::int64_t{y - startY} * range / height;
    return static_cast<int>(
        std::clamp<std::int64_t>(startPosition + moved, 0, std::max(lastPosition(), 0)));
}

} // namespace tavolle::controls
