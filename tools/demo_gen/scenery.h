#pragma once
// Scenery made of many small things scattered by a seed: stars, clouds, hills, a town's
// skyline, grain and light rays.

#include "tools/demo_gen/paint.h"

#include <optional>

namespace tavolle::demo {

// Things scattered over an area: how many, by which seed, how large, in which colour.
struct Scatter {
    Box area;
    int count = 0;
    std::uint32_t seed = 1;
    float minSize = 1, maxSize = 1;
    Rgba colour = rgb(0xFFFFFF);
};

struct Stars {
    Scatter scatter{{}, 60, 1, 0.6f, 1.8f, rgb(0xFFFFFF)};
    int sparkles = 0; // the brightest few, with rays
};
void paintStars(Canvas& canvas, const Stars& stars);

struct Clouds {
    Scatter scatter{{}, 5,  1,
                    20, 60, rgb(0xFFFFFF)}; // centres; each cloud's flat base is its centre's y
    Rgba shade = rgb(0xDDE4F0);
    float softness = 6, opacity = 1;
};
void paintClouds(Canvas& canvas, const Clouds& clouds);

struct Hills {
    float base = 450, height = 60, wavelength = 240;
    std::uint32_t seed = 1;
    Paint paint;
    float softness = 1;
};
void paintHills(Canvas& canvas, const Hills& hills);

struct Skyline {
    float base = 450;
    std::uint32_t seed = 1;
    float minWidth = 30, maxWidth = 90, minHeight = 40, maxHeight = 160;
    Rgba colour = rgb(0x303850);
    std::optional<Rgba> windows;
    float lit = 0.3f; // share of windows lit
};
void paintSkyline(Canvas& canvas, const Skyline& skyline);

struct Grain {
    Box area;
    Rgba colour = rgb(0);
    float scale = 40, strength = 0.1f, stretch = 1; // stretch > 1: streaks along x (wood)
    std::uint32_t seed = 1;
};
void paintGrain(Canvas& canvas, const Grain& grain);

struct Rays {
    Point origin;
    int count = 6;
    float length = 600, width = 40, fromAngle = 60, toAngle = 120; // degrees, 90 straight down
    Rgba colour = straight(1, 1, 0.9f, 0.2f);
    std::uint32_t seed = 1;
};
void paintRays(Canvas& canvas, const Rays& rays);

} // namespace tavolle::demo
