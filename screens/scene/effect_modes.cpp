/*
 * Maps an effect's mode and parameters to the blend word and parameter of a single draw.
 * VisualBlend serves the visual's own images and StandingBlend the characters in front of it; both
 * ask monoTint first, so modes 5 to 8 look the same in each. They differ in modes 0 and 3 and in
 * what they return for a mode without a single draw.
 */
#include "screens/scene/effect_modes.h"

#include <algorithm>

#include "resources/data_tables.h"

namespace tavolle {
namespace {

// Each channel is cut to its low eight bits, so 256 becomes 0 and not 255; sepia clamps before it
// comes here.
constexpr Pixel rgb(int r, int g, int b) {
    return Pixel(r & 0xFF) << 16 | Pixel(g & 0xFF) << 8 | Pixel(b & 0xFF);
}

// Sepia of a strength in percent: a strength beyond 0..100 would carry one channel into the
// next, so each channel stops at 0 and 255.
Pixel sepia(int percent) {
    const auto channel = [percent](int full) { return std::clamp(percent * full / 100, 0, 255); };
    return rgb(channel(255), channel(240), channel(200));
}

// The colours that modes 5 to 8 tint with, in both columns.
std::optional<EffectBlend> monoTint(const Effect& e) {
    switch (e.mode) {
    case 5:
        return EffectBlend{ModeMonoTint, 0xFF0000};
    case 6:
        return EffectBlend{ModeMonoTint, 0x00FF00};
    case 7:
        return EffectBlend{ModeMonoTint, 0x0000FF};
    case 8:
        return EffectBlend{ModeMonoTint, int(rgb(e.p1, e.p2, e.p3))};
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<EffectBlend> VisualBlend(const Effect& e) {
    if (auto tint = monoTint(e)) return tint;
    switch (e.mode) {
    case 0:
        return EffectBlend{ModeCopy, 0};
    case 1:
        return EffectBlend{ModeDarken, EffectLevel(e.p1)};
    case 2:
        return EffectBlend{ModeLighten, EffectLevel(e.p1)};
    case 3:
        return EffectBlend{ModeMonoTint, int(sepia(e.p1))};
    case 4:
        return EffectBlend{ModeGrey, 0};
    case 9:
        return EffectBlend{ModeInvert, 0};
    default:
        return std::nullopt;
    }
}

EffectBlend StandingBlend(const Effect& e, const VisualRecord* visual) {
    if (auto tint = monoTint(e)) return *tint;
    switch (e.mode) {
    case 0:
        // Only a negative red marks a record without a tint; green and blue are then not looked
        // at.
        if (visual && visual->tintRed >= 0)
            return {ModeMultiply, int(rgb(visual->tintRed, visual->tintGreen, visual->tintBlue))};
        return {ModeCopy, 0};
    case 1:
        return {ModeDarken, EffectLevel(e.p1)};
    case 2:
        return {ModeLighten, EffectLevel(e.p1)};
    case 3:
        return {ModeMonoTint, int(kStandingSepia)};
    case 4:
        return {ModeGrey, 0};
    case 9:
        return {ModeInvert, 0};
    default:
        // Unlike VisualBlend this needs a result for every mode, so blur, the memory band and
        // unknown modes leave the characters in their plain colours.
        return {ModeCopy, 0};
    }
}

} // namespace tavolle
