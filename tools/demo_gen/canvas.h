#pragma once
// The painter's surfaces: a canvas of premultiplied floating-point colours, and a mask of
// coverage values, both with their rows from the top.

#include "tools/demo_gen/colour.h"

#include <span>
#include <vector>

namespace tavolle::demo {

struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
};

enum class Blend {
    Over,     // the colour over what is there
    Add,      // light added (glows), alpha kept at most 1
    Erase,    // cuts the canvas away where the colour's alpha is
    Multiply, // what is there darkened by the colour, its alpha kept
};

class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height, Rgba fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Rgba& at(int x, int y) { return pixels_[std::size_t(y) * width_ + x]; }
    const Rgba& at(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
    std::span<Rgba> pixels() { return pixels_; }
    std::span<const Rgba> pixels() const { return pixels_; }

    // The colour at weight `cover` (0..1) composited into pixel (x, y), which must exist.
    void put(int x, int y, Rgba colour, float cover, Blend blend) {
        Rgba& d = at(x, y);
        const Rgba c = colour * cover;
        switch (blend) {
        case Blend::Over:
            d = c + d * (1 - c.a);
            break;
        case Blend::Add:
            d = {d.r + c.r, d.g + c.g, d.b + c.b, std::min(1.f, d.a + c.a)};
            break;
        case Blend::Erase:
            d = d * (1 - c.a);
            break;
        case Blend::Multiply: {
            // Toward d × colour by the colour's weight.
            const float k = c.a, ca = colour.a > 0 ? 1 / colour.a : 0;
            d = {d.r * (1 - k + k * colour.r * ca), d.g * (1 - k + k * colour.g * ca),
                 d.b * (1 - k + k * colour.b * ca), d.a};
            break;
        }
        }
    }

    // Another canvas with its top-left corner at (x, y).
    void draw(const Canvas& source, int x, int y, float opacity = 1, Blend blend = Blend::Over);
    // Another canvas scaled into the rectangle (area-averaged when it shrinks).
    void drawScaled(const Canvas& source, int left, int top, int width, int height,
                    float opacity = 1);
    Canvas crop(int x, int y, int width, int height) const;
    void fill(Rgba colour);

  private:
    int width_ = 0, height_ = 0;
    std::vector<Rgba> pixels_;
};

// Coverage 0..1 per pixel.
class Mask {
  public:
    Mask() = default;
    Mask(int width, int height)
        : width_(width), height_(height), values_(std::size_t(width) * height, 0.f) {}
    int width() const { return width_; }
    int height() const { return height_; }
    float& at(int x, int y) { return values_[std::size_t(y) * width_ + x]; }
    float at(int x, int y) const { return values_[std::size_t(y) * width_ + x]; }
    float sample(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_ ? at(x, y) : 0.f;
    }

    // A soft copy: three box blurs, about a Gaussian of that radius, grown on every side so
    // nothing is cut off (by offset() pixels).
    Mask blurred(int radius) const;
    // Every value raised to its neighbours' within the radius (a thicker stroke), grown by
    // the radius on every side.
    Mask dilated(int radius) const;
    // How far a blurred or dilated mask reaches up and left of the one it was made from.
    int offset() const { return offset_; }

  private:
    int width_ = 0, height_ = 0, offset_ = 0;
    std::vector<float> values_;
};

} // namespace tavolle::demo
