#pragma once

// Where a copy lands and which source pixel each destination pixel shows, worked out one axis
// at a time. The source rectangle is cut to the source surface and the destination to its clip,
// both without changing which source pixel maps to which destination pixel, so that the pixel
// loops never need a bounds check.

#include <vector>

#include "graphics/rect.h"

namespace tavolle::blit {

// The source coordinate of each visible destination column (or row), counted from the first.
struct SourceAxis {
    int first = 0;
    int step = 1;             // +1, or -1 when read backwards
    const int* map = nullptr; // stretched: one coordinate per destination index
    int at(int i) const { return map ? map[i] : first + step * i; }
};

// The visible run of one axis of a copy.
struct AxisPlacement {
    int dest = 0;  // first visible destination coordinate
    int count = 0; // visible pixels
    SourceAxis source;
};

// One axis of a one-to-one copy: source coordinates [srcLo, srcHi) of a source srcSize long,
// placed at destPos, shown within [clipLo, clipHi); reversed reads srcHi - 1 downwards.
// False when nothing is visible.
bool placeAxis(int srcLo, int srcHi, int srcSize, int destPos, int clipLo, int clipHi,
               bool reversed, AxisPlacement& out);

// One axis of a stretched copy: destination [destLo, destHi) samples source coordinate
// srcLo + floor(i * sw / dw) at index i (srcHi - 1 - that when reversed). The map is written to
// table, which must outlive the placement.
bool placeStretchAxis(int srcLo, int srcHi, int srcSize, int destLo, int destHi, int clipLo,
                      int clipHi, bool reversed, std::vector<int>& table, AxisPlacement& out);

} // namespace tavolle::blit
