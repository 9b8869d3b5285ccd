#include "screens/day/ripple_grid.h"

#include "graphics/pixel_math.h"

#include <algorithm>
#include <cmath>

namespace tavolle {
namespace {

using pixel::lighten;
using pixel::scale;

constexpr int kDropRadius = 4;
constexpr int kDropMargin = 4; // the nearest a drop's centre comes to an edge
// The rows and columns the water moves in; the cells outside stay still and act as the shore.
constexpr int kFirstMovingRow = 7, kLastMovingRow = 142;
constexpr int kFirstMovingColumn = 7, kLastMovingColumn = 192;

} // namespace

std::int32_t DropStrength(int distanceSquared) {
    const double r = std::sqrt(static_cast<double>(distanceSquared));
    return static_cast<std::int32_t>((std::cos(r * 0.7853975) + 1.0) * 6144.0);
}

void RippleGrid::Drop(int a, int b) {
    if (a < kDropMargin || a > kColumns - 1 - kDropMargin || b < kDropMargin ||
        b > kRows - 1 - kDropMargin)
        return;
    for (int j = -kDropRadius; j < kDropRadius; ++j)
        for (int i = -kDropRadius; i < kDropRadius; ++i) {
            const int d2 = i * i + j * j;
            if (d2 < kDropRadius * kDropRadius) memory_[index(a + i, b + j)] += DropStrength(d2);
        }
}

void RippleGrid::Update() {
    previous_ = height_;
    const Plane& h = previous_;
    for (int y = kFirstMovingRow; y <= kLastMovingRow; ++y)
        for (int x = kFirstMovingColumn; x <= kLastMovingColumn; ++x) {
            const int at = index(x, y);
            const std::int32_t s =
                (h[at - 1] + h[at - kColumns] + h[at + 1] + h[at + kColumns] + 4 * h[at]) >> 3;
            std::int32_t v = memory_[at] + s;
            v -= v >> 5;
            memory_[at] = v - h[at];
            height_[at] = v;
        }
}

void RippleGrid::Clear() {
    height_.fill(0);
    memory_.fill(0);
}

Pixel RipplePixel(Pixel background, std::int32_t c) {
    const int d = c >> 8;
    // A factor beyond 0..256 would push the channels out of 0..255; at the bounds they are
    // exactly black or white, which is what the unclamped product would reach first.
    if (c < 0) return scale(background, std::max(d + 256, 0));
    return lighten(background, std::min(d, 256));
}

Pixel FadingRipplePixel(Pixel background, Pixel screen, int level, std::int32_t c) {
    const int value = level + (c >> 8);
    if (value > 256) return lighten(background, std::min(value - 256, 256));
    if (value > 0) return scale(background, value);
    return screen;
}

namespace {

// What a cell does to its pixels: p becomes scale(p, a) + scale(~p, b) (a darkening has b = 0,
// a lightening a = 256), unless the cell keeps the screen's pixel.
struct CellFactor {
    int a = 256;
    int b = 0;
    bool keep = false;
};

CellFactor rippleFactor(std::int32_t c) {
    const int d = c >> 8;
    if (c < 0) return {std::max(d + 256, 0), 0, false};
    return {256, std::min(d, 256), false};
}

CellFactor fadingFactor(std::int32_t c, int level) {
    const int value = level + (c >> 8);
    if (value > 256) return {256, std::min(value - 256, 256), false};
    if (value > 0) return {value, 0, false};
    return {0, 0, true};
}

// Every cell's 4 x 4 block of pixels by its factor: the factors of a row of cells are worked
// out once for its four rows of pixels.
template <class FactorOf>
void drawCells(const Surface& background, Surface& screen, const RippleGrid& grid,
               FactorOf factorOf) {
    constexpr int kCell = RippleGrid::kCell;
    const int rows = std::min({background.height(), screen.height(), RippleGrid::kRows * kCell});
    const int cells =
        std::min({background.width(), screen.width(), RippleGrid::kColumns * kCell}) / kCell;
    std::array<CellFactor, RippleGrid::kColumns> factors;
    for (int y = 0; y < rows; ++y) {
        if (y % kCell == 0)
            for (int a = 0; a < cells; ++a)
                factors[a] = factorOf(grid.height(a, y / kCell));
        const Pixel* in = background.row(y);
        Pixel* out = screen.row(y);
        for (int a = 0; a < cells; ++a) {
            const CellFactor f = factors[a];
            if (f.keep) continue;
            for (int x = a * kCell; x < a * kCell + kCell; ++x)
                out[x] = scale(in[x], f.a) + scale(~in[x], f.b);
        }
    }
}

} // namespace

void DrawRipple(const Surface& background, Surface& screen, const RippleGrid& grid) {
    drawCells(background, screen, grid, rippleFactor);
}

void DrawFadingRipple(const Surface& background, Surface& screen, const RippleGrid& grid,
                      int level) {
    drawCells(background, screen, grid, [level](std::int32_t c) { return fadingFactor(c, level); });
}

} // namespace tavolle
