#pragma once
// Colours of the demo game's painter: floating-point RGBA with premultiplied alpha, so that
// layers composite and scale without fringes.

#include <algorithm>
#include <optional>
#include <string_view>

namespace tavolle::demo {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0; // premultiplied, 0..1

    friend Rgba operator+(Rgba p, Rgba q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
    friend Rgba operator*(Rgba p, float k) { return {p.r * k, p.g * k, p.b * k, p.a * k}; }
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// A straight (not premultiplied) colour.
inline Rgba straight(float r, float g, float b, float a = 1) {
    return {r * a, g * a, b * a, a};
}
// 0xRRGGBB, opaque.
inline Rgba rgb(unsigned value) {
    return straight(((value >> 16) & 255) / 255.f, ((value >> 8) & 255) / 255.f,
                    (value & 255) / 255.f);
}

// p moved toward q by t (0..1).
inline Rgba mix(Rgba p, Rgba q, float t) {
    return p * (1 - t) + q * t;
}
// The same colour at another opacity (1 keeps it).
inline Rgba withAlpha(Rgba c, float alpha) {
    if (c.a <= 0) return {};
    return c * (alpha / c.a);
}
// Each channel moved toward white (k > 0) or black (k < 0), alpha kept.
inline Rgba shade(Rgba c, float k) {
    const float target = k > 0 ? c.a : 0;
    const float t = std::min(std::abs(k), 1.f);
    return {c.r + (target - c.r) * t, c.g + (target - c.g) * t, c.b + (target - c.b) * t, c.a};
}

// "#RRGGBB" or "#RRGGBBAA"; nullopt for anything else.
std::optional<Rgba> parseColour(std::string_view text);

} // namespace tavolle::demo
