#pragma once

// The packed-pixel arithmetic every blend mode is built from, written exactly as the blitter
// defines it (unsigned 32-bit words, logical shifts). The vectorised rows are proven equal to
// these by the differential tests.

#include <cstdint>

#include "graphics/blend.h"

namespace tavolle::pixel {

inline constexpr Pixel AlphaMask = 0xFF000000u;
inline constexpr Pixel ColourMask = 0x00FFFFFFu;
inline constexpr Pixel White = 0x00FFFFFFu;

constexpr Pixel alphaOf(Pixel p) {
    return p >> 24;
}

// Average of the whole words with the low bit of each colour channel dropped first.
constexpr Pixel avg(Pixel p, Pixel q) {
    return ((p & 0xFFFEFEFEu) + (q & 0xFFFEFEFEu)) >> 1;
}

// f applied to red, green and blue of p (and of q) one channel at a time; alpha 0.
template <class F> constexpr Pixel eachChannel(Pixel p, Pixel q, F f) {
    Pixel result = 0;
    for (int shift = 0; shift < 24; shift += 8)
        result |= (f((p >> shift) & 0xFF, (q >> shift) & 0xFF) & 0xFF) << shift;
    return result;
}

// Red, green and blue times level/256; alpha 0. Levels are 0..256, so red and blue can be
// multiplied together in one word: neither product reaches into the other's half.
constexpr Pixel scale(Pixel p, int level) {
    const Pixel k = Pixel(level);
    return ((((p & 0xFF00FFu) * k) >> 8) & 0xFF00FFu) | ((((p & 0xFF00u) * k) >> 8) & 0xFF00u);
}

// p moved towards q by k/256 (k 0..256), red and blue in one lane pair, green alone; alpha 0.
constexpr Pixel lerp(Pixel p, Pixel q, int k) {
    const Pixel kk = Pixel(k);
    const Pixel rb = ((((q & 0xFF00FFu) - (p & 0xFF00FFu)) * kk) >> 8) + (p & 0xFF00FFu);
    const Pixel g = ((((q & 0xFF00u) - (p & 0xFF00u)) * kk) >> 8) + (p & 0xFF00u);
    return (rb & 0xFF00FFu) | (g & 0xFF00u);
}

// 0xFF in each colour channel of p + q that carries out of its byte.
constexpr Pixel carryMask(Pixel p, Pixel q) {
    const Pixel carries = ((((p ^ q) & 0xFEFEFEu) + ((p & q) << 1)) >> 8) & 0x10101u;
    return (carries + 0x7F7F7Fu) ^ 0x7F7F7Fu;
}

// Per-channel saturating sum of red, green and blue; the alpha byte is the wrapped sum.
constexpr Pixel addsat(Pixel p, Pixel q) {
    const Pixel m = carryMask(p, q);
    return ((p - m) + q) | m;
}

// Per-channel max(d - s, 0) of red, green and blue; the alpha byte is the wrapped difference.
constexpr Pixel subsat(Pixel d, Pixel s) {
    const Pixel m = carryMask(~d, s);
    return (d | m) - (s | m);
}

constexpr Pixel grey(Pixel p) {
    return (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
}

constexpr Pixel greyPixel(Pixel p) {
    const Pixel g = grey(p);
    return g | g << 8 | g << 16;
}

// A result that would be the empty pixel stays visible when its source was not empty.
constexpr Pixel nz(Pixel v, Pixel s) {
    return (v == 0 && s != 0) ? 1u : v;
}

// Each channel moved towards 255 by level/256; the alpha byte of p is kept.
constexpr Pixel lighten(Pixel p, int level) {
    return p + scale(~p, level);
}

// Per channel (p_c * colour_c) >> 8; alpha 0.
constexpr Pixel multiply(Pixel p, Pixel colour) {
    return eachChannel(p, colour, [](Pixel c, Pixel k) { return (c * k) >> 8; });
}

// As multiply, but red is multiplied together with the alpha byte above it, so that a non-zero
// alpha leaks into red.
constexpr Pixel multiplySoft(Pixel p, Pixel colour) {
    const Pixel r = (((p >> 16) * ((colour >> 16) & 0xFF)) >> 8) & 0xFF;
    return (multiply(p, colour) & 0x00FFFFu) | r << 16;
}

// The colour scaled by the grey value of p; alpha 0.
constexpr Pixel monoTint(Pixel p, Pixel colour) {
    const Pixel g = grey(p);
    return eachChannel(colour, 0, [g](Pixel c, Pixel) { return (c * g) >> 8; });
}

// Ordered 4 x 4 dither: the cell (x mod 4, y mod 4) of a destination pixel is on for level n
// (1..14) when its threshold is at most n, so level n turns on exactly n cells.
inline constexpr std::uint8_t DitherThreshold[4][4] = {
    {14, 8, 16, 5},
    {2, 11, 3, 9},
    {15, 6, 13, 7},
    {4, 10, 1, 12},
};

constexpr bool ditherOn(int x, int y, int level) {
    return DitherThreshold[y & 3][x & 3] <= level;
}

} // namespace tavolle::pixel
