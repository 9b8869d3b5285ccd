#pragma once
// The effect modes of a visual: how its images are drawn into its picture, and how the parts
// of a standing picture are drawn while a visual with that mode is shown, so that characters
// take on the colours of the scene they stand in.

#include <optional>

#include "graphics/blend.h"

namespace tavolle {

struct VisualRecord;

// The blend word and parameter of one draw.
struct EffectBlend {
    int flags = ModeCopy;
    int param = 0;
    friend constexpr bool operator==(const EffectBlend&, const EffectBlend&) = default;
};

// A script's percent on the blitter's 256 scale.
constexpr int EffectLevel(int percent) {
    return percent * 256 / 100;
}

// The modes that are more than one draw of each image.
inline constexpr int kEffectBlur = 10;       // five blur passes
inline constexpr int kEffectMemoryBand = 11; // a sepia band that fades to black at its edges
inline constexpr int kEffectModeCount = 12;  // modes beyond draw nothing
// The colour of standing pictures over a sepia visual, whatever its strength.
inline constexpr Pixel kStandingSepia = 0xFFF0C8;

// The effect of a visual and its parameters.
struct Effect {
    int mode = 0;
    int p1 = 0, p2 = 0, p3 = 0;
};

// The one draw with which each image of a visual is drawn in this mode (before the visual's
// mirror and flip are added); nullopt for the modes of several draws and the ones that draw
// nothing.
std::optional<EffectBlend> VisualBlend(const Effect& effect);

// How standing pictures are drawn over a visual of this effect; `visual` is its record, whose
// tint colours the pictures in mode 0 (none: no record).
EffectBlend StandingBlend(const Effect& effect, const VisualRecord* visual);

} // namespace tavolle
