// Every blend mode as one small formula, and the tables that say which modes each copy and
// fill has. The reference path applies these pixel by pixel; the fast path uses them for the
// modes that have no vectorised row.

#include <algorithm>
#include <iterator>

#include "graphics/blit_internal.h"
#include "graphics/pixel_math.h"

namespace tavolle::blit {
namespace {

using namespace pixel;

// --- copies (Blit, StretchBlit); s is the source pixel, d the destination pixel ----------

Pixel copy(Pixel s, Pixel, const PixelArgs&) {
    return s;
}
Pixel solid(Pixel, Pixel, const PixelArgs& a) {
    return a.colour;
}
Pixel greyed(Pixel s, Pixel, const PixelArgs&) {
    return greyPixel(s);
}
Pixel tintHalf(Pixel, Pixel d, const PixelArgs& a) {
    return avg(d, a.colour);
}

Pixel dither(Pixel s, Pixel d, const PixelArgs& a) {
    const int n = a.level >> 4;
    if (n <= 0) return d;
    if (n >= 15) return s;
    return ditherOn(a.x, a.y, n) ? s : d;
}

Pixel darken(Pixel s, Pixel, const PixelArgs& a) {
    if (a.level <= 0) return 0;
    if (a.level >= 256) return s;
    return scale(s, a.level);
}

// Colour-keyed sources keep their alpha bytes and never darken to the empty pixel.
Pixel darkenKeyed(Pixel s, Pixel, const PixelArgs& a) {
    if (a.level <= 0) return 0;
    if (a.level >= 256) return s;
    return nz(scale(s, a.level) | (s & AlphaMask), s);
}

Pixel lightened(Pixel s, Pixel, const PixelArgs& a) {
    if (a.level <= 0) return s;
    if (a.level >= 256) return White;
    return lighten(s, a.level);
}

Pixel half(Pixel s, Pixel d, const PixelArgs&) {
    return avg(s, d);
}

Pixel opacity(Pixel s, Pixel d, const PixelArgs& a) {
    if (a.level <= 0) return d;
    if (a.level >= 256) return s;
    return lerp(s, d, 256 - a.level);
}

Pixel add(Pixel s, Pixel d, const PixelArgs& a) {
    if (a.level <= 0) return d;
    if (a.level >= 256) return addsat(d, s);
    return addsat(d, scale(s, a.level));
}

Pixel halfAdd(Pixel s, Pixel d, const PixelArgs& a) {
    return add(s, half(s, d, a), a);
}

Pixel subtract(Pixel s, Pixel d, const PixelArgs& a) {
    if (a.level <= 0) return d;
    if (a.level >= 256) return subsat(d, s);
    return subsat(d, scale(s, a.level));
}

Pixel multiplied(Pixel s, Pixel, const PixelArgs& a) {
    return nz(multiply(s, a.colour), s);
}
Pixel multipliedSoft(Pixel s, Pixel, const PixelArgs& a) {
    return nz(multiplySoft(s, a.colour), s);
}
Pixel monoTinted(Pixel s, Pixel, const PixelArgs& a) {
    return nz(monoTint(s, a.colour), s);
}
Pixel inverted(Pixel s, Pixel, const PixelArgs&) {
    return ~s;
}
Pixel invertedKeyed(Pixel s, Pixel, const PixelArgs&) {
    return nz((~s & ColourMask) | (s & AlphaMask), s);
}

// A colour-keyed source leaves the destination alone under its empty pixels.
template <Formula F> Pixel keyed(Pixel s, Pixel d, const PixelArgs& a) {
    return s == 0 ? d : F(s, d, a);
}

// --- per-pixel-alpha copies: a = 0 is opaque, else the source weighs a/256 ---------------
// The empty source pixel is always skipped.

Pixel alphaCopy(Pixel s, Pixel d, const PixelArgs& a) {
    if (s == 0) return d;
    const int alpha = int(alphaOf(s));
    if (alpha == 0) return s;
    const Pixel r = lerp(s, d, 256 - alpha);
    return a.keepDestAlpha ? (r & ColourMask) | (d & AlphaMask) : r;
}

Pixel alphaSolidOf(Pixel colour, Pixel s, Pixel d) {
    if (s == 0) return d;
    const int alpha = int(alphaOf(s));
    return alpha == 0 ? colour : lerp(colour, d, 256 - alpha);
}

Pixel alphaSolid(Pixel s, Pixel d, const PixelArgs& a) {
    return alphaSolidOf(a.colour, s, d);
}

// The source pixel f(s) blended with the weight of s's alpha, s itself where a = 0.
template <class F> Pixel alphaOver(Pixel s, Pixel d, F f) {
    if (s == 0) return d;
    const int alpha = int(alphaOf(s));
    return alpha == 0 ? s : lerp(f(s), d, 256 - alpha);
}

Pixel alphaDarken(Pixel s, Pixel d, const PixelArgs& a) {
    if (a.level <= 0) return alphaSolidOf(0, s, d);
    if (a.level >= 256) return alphaCopy(s, d, a);
    return alphaOver(s, d, [&](Pixel p) { return scale(p, a.level); });
}

Pixel alphaLighten(Pixel s, Pixel d, const PixelArgs& a) {
    if (a.level <= 0) return alphaCopy(s, d, a);
    if (a.level >= 256) return alphaSolidOf(White, s, d);
    return alphaOver(s, d, [&](Pixel p) { return lighten(p, a.level); });
}

// How much of the destination a source pixel covers at level L (1..256).
int coverage(Pixel s, int level) {
    const int alpha = int(alphaOf(s));
    return alpha == 0 ? level : (alpha * level) >> 8;
}

Pixel alphaOpacity(Pixel s, Pixel d, const PixelArgs& a) {
    if (a.level <= 0) return d;
    if (a.level >= 256) return alphaCopy(s, d, a);
    if (s == 0) return d;
    return lerp(s, d, 256 - coverage(s, a.level));
}

Pixel alphaMultiply(Pixel s, Pixel d, const PixelArgs& a) {
    if (s == 0) return d;
    const Pixel m = multiply(s, a.colour);
    const int alpha = int(alphaOf(s));
    return alpha == 0 ? m : lerp(m, d, 256 - alpha);
}

Pixel alphaMultiplySoft(Pixel s, Pixel d, const PixelArgs& a) {
    return alphaOver(s, d, [&](Pixel p) { return multiplySoft(p, a.colour); });
}

Pixel alphaMonoTint(Pixel s, Pixel d, const PixelArgs& a) {
    return alphaOver(s, d, [&](Pixel p) { return nz(monoTint(p, a.colour), p); });
}

// The destination darkened under the sprite's shape; the source colour is not used.
Pixel shadow(Pixel s, Pixel d, const PixelArgs& a) {
    const int level = std::min(a.level, 256);
    if (level <= 0 || s == 0) return d;
    return scale(d, 256 - coverage(s, level));
}

// --- threshold copies: the source alpha byte says when each pixel changes ---------------

int threshold(Pixel s, int level) {
    return int(alphaOf(s)) + 2 * level - 256;
}

Pixel thresholdDarken(Pixel s, Pixel, const PixelArgs& a) {
    if (a.level <= 0) return 0;
    if (a.level >= 256) return s;
    const int t = threshold(s, a.level);
    if (t <= 0) return 0;
    if (t >= 256) return s;
    return scale(s, t);
}

Pixel thresholdLighten(Pixel s, Pixel, const PixelArgs& a) {
    if (a.level <= 0) return s;
    if (a.level >= 256) return White;
    const int t = threshold(s, a.level);
    if (t <= 0) return s;
    if (t >= 256) return White;
    return lighten(s, t);
}

Pixel thresholdOpacity(Pixel s, Pixel d, const PixelArgs& a) {
    if (a.level <= 0) return d;
    if (a.level >= 256) return s;
    const int u = 512 - int(alphaOf(s)) - 2 * a.level;
    if (u <= 0) return s;
    if (u >= 256) return d;
    return lerp(s, d, u);
}

// --- fills and lines: the colour is the source -------------------------------------------

Pixel fillCopy(Pixel, Pixel, const PixelArgs& a) {
    return a.colour;
}

Pixel fillDither(Pixel, Pixel d, const PixelArgs& a) {
    return dither(a.colour, d, a);
}

Pixel fillOpacity(Pixel, Pixel d, const PixelArgs& a) {
    return opacity(a.colour, d, a);
}

// The colour added in full at L >= 256, scaled below.
Pixel levelColour(const PixelArgs& a) {
    return a.level >= 256 ? a.colour : scale(a.colour, a.level);
}

Pixel fillAdd(Pixel, Pixel d, const PixelArgs& a) {
    return a.level <= 0 ? d : addsat(d, levelColour(a));
}

Pixel lineSubtract(Pixel, Pixel d, const PixelArgs& a) {
    return a.level <= 0 ? d : subsat(d, levelColour(a));
}

Pixel fillInvert(Pixel, Pixel d, const PixelArgs&) {
    return ~d;
}

// --- tables ---------------------------------------------------------------------------

template <Formula F> void formulaRow(Pixel* d, const Pixel* s, int n, const PixelArgs& args) {
    PixelArgs a = args;
    for (int i = 0; i < n; ++i, ++a.x)
        d[i] = F(s[i], d[i], a);
}

template <Formula F> void formulaFill(Pixel* d, int n, const PixelArgs& args) {
    PixelArgs a = args;
    for (int i = 0; i < n; ++i, ++a.x)
        d[i] = F(0, d[i], a);
}

template <Formula F> constexpr Blend blend{F, &formulaRow<F>, &formulaFill<F>};

struct ModeBlends {
    int mode;
    Blend opaque;
    Blend keyed;
};

// Blit and StretchBlit. StretchBlit has all but 8192 and blur, and computes 1024 as 2048.
constexpr ModeBlends copyModes[] = {
    {ModeCopy, blend<copy>, blend<keyed<copy>>},
    {ModeSolid, blend<solid>, blend<keyed<solid>>},
    {ModeGrey, blend<greyed>, blend<keyed<greyed>>},
    {ModeTintHalf, blend<tintHalf>, blend<keyed<tintHalf>>},
    {ModeDither, blend<dither>, blend<keyed<dither>>},
    {ModeDarken, blend<darken>, blend<keyed<darkenKeyed>>},
    {ModeLighten, blend<lightened>, blend<keyed<lightened>>},
    {ModeHalf, blend<half>, blend<keyed<half>>},
    {ModeOpacity, blend<opacity>, blend<keyed<opacity>>},
    {ModeAdd, blend<add>, blend<keyed<add>>},
    {ModeHalfAdd, blend<halfAdd>, blend<keyed<halfAdd>>},
    {ModeSubtract, blend<subtract>, blend<keyed<subtract>>},
    {ModeMultiply, blend<multiplied>, blend<keyed<multiplied>>},
    {ModeMultiplySoft, blend<multipliedSoft>, blend<keyed<multipliedSoft>>},
    {ModeMonoTint, blend<monoTinted>, blend<keyed<monoTinted>>},
    {ModeInvert, blend<inverted>, blend<keyed<invertedKeyed>>},
};

// AlphaBlit and AlphaStretchBlit (which lacks 1024, 2048 and 4096). The source key does not
// apply: empty pixels are skipped by the formulas that say so.
struct FamilyMode {
    int mode;
    Blend blend;
};
constexpr FamilyMode alphaModes[] = {
    {ModeCopy, blend<alphaCopy>},
    {ModeSolid, blend<alphaSolid>},
    {ModeDarken, blend<alphaDarken>},
    {ModeLighten, blend<alphaLighten>},
    {ModeOpacity, blend<alphaOpacity>},
    {ModeMultiply, blend<alphaMultiply>},
    {ModeMultiplySoft, blend<alphaMultiplySoft>},
    {ModeMonoTint, blend<alphaMonoTint>},
    {ModeShadow, blend<shadow>},
};
// Modes of the per-pixel-alpha copies that are the opaque-source copy, ignoring alpha and
// skipping no pixel.
constexpr int alphaPlainModes[] = {ModeGrey, ModeTintHalf, ModeDither,
                                   ModeHalf, ModeAdd,      ModeSubtract};

// ThresholdBlit: three threshold fades; the rest are opaque-source copies.
constexpr FamilyMode thresholdModes[] = {
    {ModeDarken, blend<thresholdDarken>},
    {ModeLighten, blend<thresholdLighten>},
    {ModeOpacity, blend<thresholdOpacity>},
};
constexpr int thresholdPlainModes[] = {ModeCopy,   ModeSolid, ModeGrey, ModeTintHalf,
                                       ModeDither, ModeHalf,  ModeAdd,  ModeSubtract};

// FillRect, and HLine / VLine.
constexpr struct FillMode {
    int mode;
    Blend blend;
    bool rect, line;
} fillModes[] = {
    {ModeCopy, blend<fillCopy>, true, true},      {ModeDither, blend<fillDither>, true, false},
    {ModeHalf, blend<tintHalf>, true, true},      {ModeOpacity, blend<fillOpacity>, true, true},
    {ModeAdd, blend<fillAdd>, true, true},        {ModeSubtract, blend<lineSubtract>, false, true},
    {ModeInvert, blend<fillInvert>, true, false},
};

template <class Table, class Match> const auto* findIn(const Table& table, Match match) {
    auto it = std::find_if(std::begin(table), std::end(table), match);
    return it == std::end(table) ? nullptr : &*it;
}

const Blend* copyBlend(int mode, bool isKeyed) {
    const ModeBlends* entry =
        findIn(copyModes, [mode](const ModeBlends& e) { return e.mode == mode; });
    return !entry ? nullptr : isKeyed ? &entry->keyed : &entry->opaque;
}

// The family's own formula for the mode, or else the opaque copy's when the family has it.
template <class Table, class Plain>
const Blend* familyBlend(const Table& table, const Plain& plainModes, int mode) {
    if (const FamilyMode* own =
            findIn(table, [mode](const FamilyMode& e) { return e.mode == mode; }))
        return &own->blend;
    if (findIn(plainModes, [mode](int m) { return m == mode; })) return copyBlend(mode, false);
    return nullptr;
}

} // namespace

const Blend* findBlend(Family family, int mode, bool isKeyed) {
    switch (family) {
    case Family::Blit:
        return copyBlend(mode, isKeyed);
    case Family::Stretch:
        if (mode == ModeInvert) return nullptr;
        return copyBlend(mode == ModeMultiply ? ModeMultiplySoft : mode, isKeyed);
    case Family::Alpha:
        return familyBlend(alphaModes, alphaPlainModes, mode);
    case Family::AlphaStretch:
        if (mode == ModeMultiply || mode == ModeMultiplySoft || mode == ModeMonoTint)
            return nullptr;
        return familyBlend(alphaModes, alphaPlainModes, mode);
    case Family::Threshold:
        return familyBlend(thresholdModes, thresholdPlainModes, mode);
    }
    return nullptr;
}

const Blend* findFillBlend(FillKind kind, int mode) {
    const FillMode* entry = findIn(fillModes, [mode, kind](const FillMode& e) {
        return e.mode == mode && (kind == FillKind::Rect ? e.rect : e.line);
    });
    return entry ? &entry->blend : nullptr;
}

} // namespace tavolle::blit
