#pragma once
// The effect modes' colours written out channel by channel, as plainly as they are defined,
// to check the pictures the scene builds against.

#include <algorithm>
#include <cstdint>

#include "graphics/blend.h"

namespace tavolle::test {

inline int Red(Pixel p) {
    return int(p >> 16 & 0xFF);
}
inline int Green(Pixel p) {
    return int(p >> 8 & 0xFF);
}
inline int Blue(Pixel p) {
    return int(p & 0xFF);
}
inline Pixel Rgb(int r, int g, int b) {
    return Pixel(r) << 16 | Pixel(g) << 8 | Pixel(b);
}
// A colour that came out empty from a pixel that was not stays just visible.
inline Pixel Visible(Pixel v, Pixel s) {
    return v == 0 && s != 0 ? 1 : v;
}

inline Pixel Darkened(Pixel s, int level) {
    if (level <= 0) return 0;
    if (level >= 256) return s;
    return Rgb(Red(s) * level / 256, Green(s) * level / 256, Blue(s) * level / 256);
}
inline Pixel Lightened(Pixel s, int level) {
    if (level <= 0) return s;
    if (level >= 256) return 0xFFFFFF;
    const auto up = [level](int c) { return c + (255 - c) * level / 256; };
    return Rgb(up(Red(s)), up(Green(s)), up(Blue(s)));
}
inline int GreyOf(Pixel s) {
    return (Red(s) + Green(s) + Blue(s)) / 3;
}
inline Pixel Greyed(Pixel s) {
    const int g = GreyOf(s);
    return Rgb(g, g, g);
}
inline Pixel Tinted(Pixel s, Pixel colour) {
    const int g = GreyOf(s);
    return Visible(Rgb(Red(colour) * g / 256, Green(colour) * g / 256, Blue(colour) * g / 256), s);
}
inline Pixel Multiplied(Pixel s, Pixel colour) {
    return Visible(Rgb(Red(s) * Red(colour) / 256, Green(s) * Green(colour) / 256,
                       Blue(s) * Blue(colour) / 256),
                   s);
}

// Pixels with every colour channel spread over its range (alpha 0, never the empty pixel).
inline Pixel Scattered(int x, int y) {
    std::uint32_t h = std::uint32_t(x) * 0x9E3779B1u ^ std::uint32_t(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return std::max<Pixel>(h & 0xFFFFFF, 1);
}

} // namespace tavolle::test
