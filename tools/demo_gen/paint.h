#pragma once
// What shapes are filled with (a colour or a gradient), how, and the noise that gives skies,
// walls and wood their texture. Everything is a pure function of its inputs, so the game's
// pictures come out the same on every build.

#include "tools/demo_gen/shapes.h"

#include <cstdint>
#include <vector>

namespace tavolle::demo {

struct Stop {
    float at = 0; // 0..1 along the gradient
    Rgba colour;
};

class Paint {
  public:
    Paint() = default;
    static Paint solid(Rgba colour);
    static Paint linear(Point from, Point to, std::vector<Stop> stops);
    static Paint radial(Point centre, float radius, std::vector<Stop> stops);
    Rgba at(float x, float y) const;

  private:
    enum class Kind { Solid, Linear, Radial } kind_ = Kind::Solid;
    std::vector<Stop> stops_ = {{0, {}}};
    Point from_, to_;
    float radius_ = 1;
};

struct FillStyle {
    float softness = 1; // width of the edge in pixels; 1 is a crisp anti-aliased edge
    Blend blend = Blend::Over;
    float opacity = 1;
};

void fill(Canvas& canvas, const Shape& shape, const Paint& paint, const FillStyle& style = {});
// Light around the shape: the colour at full strength on its edge (and inside unless
// `outsideOnly`), fading to nothing `size` pixels out.
void glow(Canvas& canvas, const Shape& shape, Rgba colour, float size, float strength = 1,
          bool outsideOnly = false, Blend blend = Blend::Add);
// The paint through the coverage of a mask whose top-left corner is at (x, y).
void fill(Canvas& canvas, const Mask& mask, int x, int y, const Paint& paint,
          const FillStyle& style = {});

// Noise: a hash of a lattice point (0..1), smooth value noise and its octaves.
float latticeNoise(int x, int y, std::uint32_t seed);
float valueNoise(float x, float y, std::uint32_t seed);
float fractalNoise(float x, float y, std::uint32_t seed, int octaves);

// A reproducible stream of pseudo-random numbers for scattering things.
class Random {
  public:
    explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    std::uint32_t next();
    float uniform(float low, float high) {
        return low + (high - low) * float(next() >> 8) / float(1u << 24);
    }
    int below(int n) { return n <= 0 ? 0 : int(next() % std::uint32_t(n)); }

  private:
    std::uint32_t state_;
};

} // namespace tavolle::demo
