/*
 * Decides the colour and coverage of pixels and hands both to Canvas::put for blending. A Paint
 * gives the colour at a point, while a shape's signed distance (negative inside) or a mask gives
 * the coverage. Shapes and paints are sampled at pixel centres, hence the added halves. The noise
 * functions depend on their arguments alone; Random carries its state from one draw to the next.
 */
#include "tools/demo_gen/paint.h"

#include <algorithm>
#include <cmath>

namespace tavolle::demo {

Paint Paint::solid(Rgba colour) {
    Paint p;
    p.stops_ = {{0, colour}};
    return p;
}

Paint Paint::linear(Point from, Point to, std::vector<Stop> stops) {
    Paint p;
    p.kind_ = Kind::Linear;
    p.from_ = from;
    p.to_ = to;
    // An empty list leaves the default single stop in place, so stops_ is never empty and at() can
    // read its front and back.
    if (!stops.empty()) p.stops_ = std::move(stops);
    return p;
}

Paint Paint::radial(Point centre, float radius, std::vector<Stop> stops) {
    Paint p;
    p.kind_ = Kind::Radial;
    p.from_ = centre;
    // Kept above zero because at() divides by it.
    p.radius_ = std::max(radius, 1e-3f);
    if (!stops.empty()) p.stops_ = std::move(stops);
    return p;
}

// Reduces the point to a position t, finds the first stop at or beyond it and mixes that with the
// stop before. Stops must be in ascending order. With stops at 0, 0.5 and 1, t = 0.6 lies a fifth
// of the way from the second to the third. Outside the stops the nearest end colour holds, and two
// stops at one place make a hard change.
Rgba Paint::at(float x, float y) const {
    float t = 0;
    if (kind_ == Kind::Solid || stops_.size() == 1) return stops_[0].colour;
    if (kind_ == Kind::Linear) {
        const float dx = to_.x - from_.x, dy = to_.y - from_.y;
        // Projection onto the gradient line: from (0, 0) to (100, 0), the point (25, 40) gives
        // 2500 / 10000 = 0.25. The lower limit avoids a division by zero when both ends coincide.
        const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
        t = ((x - from_.x) * dx + (y - from_.y) * dy) / len2;
    } else {
        const float dx = x - from_.x, dy = y - from_.y;
        t = std::sqrt(dx * dx + dy * dy) / radius_;
    }
    if (t <= stops_.front().at) return stops_.front().colour;
    for (std::size_t i = 1; i < stops_.size(); ++i) {
        if (t <= stops_[i].at) {
            const float span = stops_[i].at - stops_[i - 1].at;
            return mix(stops_[i - 1].colour, stops_[i].colour,
                       span > 0 ? (t - stops_[i - 1].at) / span : 1);
        }
    }
    return stops_.back().colour;
}

namespace {

// The pixels a box covers, cut to the canvas.
struct PixelRange {
    int x0, y0, x1, y1;
};
// The upper limits are exclusive. A box from 10.5 to 20.2 with margin 1 gives 9 to 23 on a wide
// enough canvas. For a box off the canvas the start is not below the end, so the callers' loops do
// not run.
PixelRange pixelsOf(const Canvas& canvas, Box box, float margin) {
    return {std::max(0, int(std::floor(box.left - margin))),
            std::max(0, int(std::floor(box.top - margin))),
            std::min(canvas.width(), int(std::ceil(box.right + margin)) + 1),
            std::min(canvas.height(), int(std::ceil(box.bottom + margin)) + 1)};
}

// Keeps 0 and 1 where they are and is level at both, so neighbouring ramps join without a crease.
// Expects t in 0..1.
float smooth(float t) {
    return t * t * (3 - 2 * t);
}

} // namespace

// Shapes are drawn block by block: a distance is never more than the way to the edge, so a
// block whose centre lies farther from the edge than the block reaches is wholly inside or
// wholly outside, and its pixels need no distance of their own.
constexpr int kBlock = 8;
constexpr float kBlockReach =
    kBlock * 0.7072f * 1.25f; // half the diagonal, with room for the ellipses' estimate

void fill(Canvas& canvas, const Shape& shape, const Paint& paint, const FillStyle& style) {
    const float soft = std::max(style.softness, 1.f);
    const PixelRange r = pixelsOf(canvas, shape.bounds(), soft);
    for (int by = r.y0; by < r.y1; by += kBlock)
        for (int bx = r.x0; bx < r.x1; bx += kBlock) {
            const int x1 = std::min(bx + kBlock, r.x1), y1 = std::min(by + kBlock, r.y1);
            const float centre = shape.distance((bx + x1) * 0.5f, (by + y1) * 0.5f);
            if (centre > kBlockReach + soft) continue;
            const bool inside = centre < -(kBlockReach + soft);
            for (int y = by; y < y1; ++y)
                for (int x = bx; x < x1; ++x) {
                    float cover = 1;
                    if (!inside) {
                        const float d = shape.distance(x + 0.5f, y + 0.5f);
                        // With softness 1, a distance of -0.5 gives full cover, 0 gives half and
                        // 0.5 gives none. The ramp is centred on the edge, so a softer edge grows
                        // both inwards and outwards.
                        cover = std::clamp(0.5f - d / soft, 0.f, 1.f);
                        if (soft > 1.5f) cover = smooth(cover);
                    }
                    if (cover > 0)
                        canvas.put(x, y, paint.at(x + 0.5f, y + 0.5f), cover * style.opacity,
                                   style.blend);
                }
        }
}

void glow(Canvas& canvas, const Shape& shape, Rgba colour, float size, float strength,
          bool outsideOnly, Blend blend) {
    size = std::max(size, 1.f);
    const PixelRange r = pixelsOf(canvas, shape.bounds(), size);
    for (int by = r.y0; by < r.y1; by += kBlock)
        for (int bx = r.x0; bx < r.x1; bx += kBlock) {
            const int x1 = std::min(bx + kBlock, r.x1), y1 = std::min(by + kBlock, r.y1);
            const float centre = shape.distance((bx + x1) * 0.5f, (by + y1) * 0.5f);
            if (centre > kBlockReach + size) continue;          // beyond the light
            if (outsideOnly && centre < -kBlockReach) continue; // wholly inside
            for (int y = by; y < y1; ++y)
                for (int x = bx; x < x1; ++x) {
                    const float d = shape.distance(x + 0.5f, y + 0.5f);
                    if (outsideOnly && d < 0) continue;
                    // Distances inside count as 0 and get the full strength. With size 10, a pixel
                    // 5 out has t = 0.5 and a quarter of the strength, since t is squared. A
                    // strength above 1 widens the saturated band, because the cover is capped at
                    // 1.
                    const float t = std::clamp(1 - std::max(d, 0.f) / size, 0.f, 1.f);
                    const float cover = t * t * strength;
                    if (cover > 0) canvas.put(x, y, colour, std::min(cover, 1.f), blend);
                }
        }
}

void fill(Canvas& canvas, const Mask& mask, int x, int y, const Paint& paint,
          const FillStyle& style) {
    for (int my = 0; my < mask.height(); ++my)
        for (int mx = 0; mx < mask.width(); ++mx) {
            const float cover = mask.at(mx, my);
            const int px = x + mx, py = y + my;
            // The mask may hang over the canvas; pixels outside are skipped. The paint is sampled
            // in canvas coordinates, so one gradient runs on across several masks.
            if (cover > 0 && canvas.contains(px, py))
                canvas.put(px, py, paint.at(px + 0.5f, py + 0.5f),
                           std::min(cover, 1.f) * style.opacity, style.blend);
        }
}

// Unsigned arithmetic wraps, so negative coordinates and large products are well defined. Only 24
// bits are kept: a float holds them exactly, and the result stays below 1.
float latticeNoise(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFFFF) / float(0x1000000);
}

float valueNoise(float x, float y, std::uint32_t seed) {
    // Rounding down, not towards zero, keeps cells even across the origin: -0.25 falls in cell -1
    // at 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    const float a = latticeNoise(ix, iy, seed), b = latticeNoise(ix + 1, iy, seed);
    const float c = latticeNoise(ix, iy + 1, seed), d = latticeNoise(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Each octave has half the amplitude of the one before, a little over twice the frequency and its
// own seed. Dividing by the summed amplitudes (0.875 for three octaves) brings the result back to
// 0..1. No octaves give 0.
float fractalNoise(float x, float y, std::uint32_t seed, int octaves) {
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(x, y, seed + std::uint32_t(i) * 101u) * amplitude;
        total += amplitude;
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }
    return total > 0 ? sum / total : 0;
}

// Adding, dropping or reordering a draw changes the values that follow for the same seed.
std::uint32_t Random::next() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

} // namespace tavolle::demo
