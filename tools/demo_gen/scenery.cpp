/*
 * Paints backdrops onto a canvas: scattered lights, clouds, ridges, buildings, grain and beams.
 * The painters place shapes or shade pixels using a seeded Random or fractalNoise, so equal
 * settings repeat the same picture. Where Random is used, the order of draws is part of the
 * result, and an extra draw alters what comes after it. They paint onto what is already there, so
 * the caller's order decides what lies in front.
 */
#include "tools/demo_gen/scenery.h"

#include <algorithm>
#include <cmath>

namespace tavolle::demo {

void paintStars(Canvas& canvas, const Stars& stars) {
    const Scatter& s = stars.scatter;
    Random random(s.seed);
    for (int i = 0; i < s.count; ++i) {
        // Braces evaluate from left to right, so x is drawn before y on every compiler. Arguments
        // of an ordinary call would have no such fixed order.
        const Point at{random.uniform(s.area.left, s.area.right),
                       random.uniform(s.area.top, s.area.bottom)};
        const float size = random.uniform(s.minSize, s.maxSize),
                    brightness = random.uniform(0.45f, 1);
        const Rgba c = s.colour * brightness;
        fill(canvas, *circle(at, size), Paint::solid(c));
        glow(canvas, *circle(at, size * 0.5f), c, size * 4, 0.35f);
        // The first stars get a cross of two strokes that fade towards their tips. This uses no
        // random draws, so changing the number of sparkles leaves the stars where they are.
        if (i < stars.sparkles) {
            const float reach = size * 7;
            for (const auto& [dx, dy] : {std::pair{reach, 0.f}, std::pair{0.f, reach}})
                fill(canvas, *stroke({{at.x - dx, at.y - dy}, {at.x + dx, at.y + dy}}, 1.2f, 1.2f),
                     Paint::radial(at, reach, {{0, c}, {1, withAlpha(c, 0)}}), {1, Blend::Add, 1});
        }
    }
}

void paintClouds(Canvas& canvas, const Clouds& c) {
    const Scatter& s = c.scatter;
    Random random(s.seed);
    for (int i = 0; i < s.count; ++i) {
        const Point centre{random.uniform(s.area.left, s.area.right),
                           random.uniform(s.area.top, s.area.bottom)};
        const float size = random.uniform(s.minSize, s.maxSize);
        // Puffs along a line, highest in the middle, cut flat at the base.
        ShapePtr cloud;
        const int puffs = 4 + random.below(4);
        for (int p = 0; p < puffs; ++p) {
            // Four puffs give t = -0.375, -0.125, 0.125 and 0.375. Before the random factor, the
            // outer radii are about 0.73 of the size and the inner ones 0.97.
            const float t = (p + 0.5f) / puffs - 0.5f;
            const float r =
                size * (0.55f + 0.45f * std::cos(t * 3.1f)) * random.uniform(0.8f, 1.1f);
            ShapePtr puff = circle({centre.x + t * size * 3.2f, centre.y - r * 0.35f}, r);
            cloud = cloud ? unite(cloud, puff) : puff;
        }
        const Box b = cloud->bounds();
        // The box reaches 10 pixels past the puffs at the top and sides, so it cuts only at the
        // base.
        cloud = intersect(
            cloud, roundBox({b.left - 10, b.top - 10, b.right + 10, centre.y + size * 0.25f}, 0));
        const Box cb = cloud->bounds();
        fill(canvas, *cloud,
             Paint::linear({cb.left, cb.top}, {cb.left, cb.bottom}, {{0, s.colour}, {1, c.shade}}),
             {c.softness, Blend::Over, c.opacity});
    }
}

void paintHills(Canvas& canvas, const Hills& h) {
    std::vector<Point> outline;
    const float width = float(canvas.width());
    // The ridge is one row of noise sampled every 4 pixels, between base - height and base. The
    // outline runs 8 pixels past the left, right and bottom of the canvas to keep those edges out
    // of the picture.
    for (float x = -8; x <= width + 8; x += 4) {
        const float n = fractalNoise(x / h.wavelength, 0.5f, h.seed, 3);
        outline.push_back({x, h.base - h.height * n});
    }
    outline.push_back({width + 8, float(canvas.height()) + 8});
    outline.push_back({-8, float(canvas.height()) + 8});
    fill(canvas, *polygon(std::move(outline)), h.paint, {h.softness, Blend::Over, 1});
}

void paintSkyline(Canvas& canvas, const Skyline& s) {
    Random random(s.seed);
    // Starting left of the canvas lets its edge cut through the first building. Neighbours overlap
    // by up to 4 pixels or stand up to 6 apart, so widths must exceed 4 for x to be sure to
    // advance.
    for (float x = -random.uniform(0, s.maxWidth); x < canvas.width();) {
        const float w = random.uniform(s.minWidth, s.maxWidth),
                    h = random.uniform(s.minHeight, s.maxHeight);
        const Box b{x, s.base - h, x + w, float(canvas.height())};
        fill(canvas, *roundBox(b, 1), Paint::solid(s.colour));
        if (random.below(3) == 0) // a roof
            fill(canvas,
                 *polygon({{b.left - 2, b.top},
                           {(b.left + b.right) / 2, b.top - w * 0.3f},
                           {b.right + 2, b.top}}),
                 Paint::solid(s.colour));
        // Every window position takes a draw, lit or not, so changing `lit` does not move the
        // buildings. Turning windows on or off does, as it changes the number of draws.
        if (s.windows)
            for (float wy = b.top + 8; wy + 8 < s.base; wy += 14)
                for (float wx = b.left + 6; wx + 6 < b.right; wx += 11)
                    if (random.uniform(0, 1) < s.lit) {
                        const ShapePtr window = roundBox({wx, wy, wx + 5, wy + 7}, 1);
                        fill(canvas, *window, Paint::solid(*s.windows));
                        glow(canvas, *window, *s.windows * 0.5f, 6, 0.25f, true);
                    }
        x += w + random.uniform(-4, 6);
    }
}

void paintGrain(Canvas& canvas, const Grain& g) {
    const int x0 = std::max(0, int(g.area.left)), y0 = std::max(0, int(g.area.top));
    const int x1 = std::min(canvas.width(), int(std::ceil(g.area.right)));
    const int y1 = std::min(canvas.height(), int(std::ceil(g.area.bottom)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Stretch lengthens the pattern along x only: scale 4 with stretch 10 gives features
            // about 40 pixels long and 4 high. Neither may be 0.
            const float n = fractalNoise(x / (g.scale * g.stretch), y / g.scale, g.seed, 4);
            // Noise of 0.3 or less leaves no mark, 0.5 gives 0.32 of the strength and 0.925 the
            // whole.
            canvas.put(x, y, g.colour, std::clamp((n - 0.3f) * 1.6f, 0.f, 1.f) * g.strength,
                       Blend::Over);
        }
}

void paintRays(Canvas& canvas, const Rays& r) {
    Random random(r.seed);
    for (int i = 0; i < r.count; ++i) {
        // Spreads the rays evenly from the first angle to the last; a single ray takes the middle.
        // Each is then turned by up to 4 degrees either way.
        const float t = r.count > 1 ? float(i) / float(r.count - 1) : 0.5f;
        const float angle = (r.fromAngle + (r.toAngle - r.fromAngle) * t + random.uniform(-4, 4)) *
                            3.14159265f / 180;
        const float dx = std::cos(angle), dy = std::sin(angle),
                    w = r.width * random.uniform(0.5f, 1.2f);
        const Point end{r.origin.x + dx * r.length, r.origin.y + dy * r.length};
        // (-dy, dx) is at right angles to the ray, so w is half the width of its far end.
        const ShapePtr ray =
            polygon({r.origin, {end.x - dy * w, end.y + dx * w}, {end.x + dy * w, end.y - dx * w}});
        fill(canvas, *ray,
             Paint::radial(r.origin, r.length, {{0, r.colour}, {1, withAlpha(r.colour, 0)}}),
             {w * 0.6f, Blend::Add, 1});
    }
}

} // namespace tavolle::demo
