#pragma once
// The water of the day-change interlude: a grid of 200 x 150 cells, one for each 4 x 4 block
// of screen pixels, holding a height and a memory per cell. A drop adds a bump to the memory;
// each frame the heights spread to their neighbours and die away, and the picture under the
// water is lightened where it is high and darkened where it is low.

#include "graphics/surface.h"

#include <array>
#include <cstdint>

namespace tavolle {

class RippleGrid {
  public:
    static constexpr int kColumns = 200;
    static constexpr int kRows = 150;
    static constexpr int kCell = 4; // screen pixels a cell spans, across and down

    // A drop at cell (a, b). Only cells at least 4 from every edge take one, so that the
    // bump of radius 4 stays inside the grid.
    void Drop(int a, int b);
    // One frame of the water: every inner cell from the heights of the previous frame.
    void Update();
    void Clear();

    std::int32_t height(int a, int b) const { return height_[index(a, b)]; }
    std::int32_t memory(int a, int b) const { return memory_[index(a, b)]; }
    void setHeight(int a, int b, std::int32_t value) { height_[index(a, b)] = value; }
    void setMemory(int a, int b, std::int32_t value) { memory_[index(a, b)] = value; }

  private:
    static constexpr int index(int a, int b) { return b * kColumns + a; }
    using Plane = std::array<std::int32_t, kColumns * kRows>;
    Plane height_{};
    Plane memory_{};
    Plane previous_{}; // the heights of the frame before, while Update runs
};

// The bump a drop adds at a distance of sqrt(distanceSquared) cells from its centre.
std::int32_t DropStrength(int distanceSquared);

// A background pixel under water of height c: darker below the still surface, lighter above
// it, each channel kept within 0..255 however high overlapping drops pile the water.
Pixel RipplePixel(Pixel background, std::int32_t c);
// The same while the interlude fades out at `level` (256 down to 0): the value level + c / 256
// lightens above 256 (at most to white), scales from 1 to 256, and leaves the screen pixel as
// it is at 0 or below.
Pixel FadingRipplePixel(Pixel background, Pixel screen, int level, std::int32_t c);

// The whole picture under the water onto the screen (both 800 x 600), and its fading form.
void DrawRipple(const Surface& background, Surface& screen, const RippleGrid& grid);
void DrawFadingRipple(const Surface& background, Surface& screen, const RippleGrid& grid,
                      int level);

} // namespace tavolle
