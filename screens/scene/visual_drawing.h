#pragma once
// The drawing that builds a visual's picture from its images, and the brightness law shared by
// visuals and standing pictures.

#include "screens/scene/effect_modes.h"

namespace tavolle {

class Surface;

// The mirror and flip bits of a show record's flags, and its effect mode.
inline constexpr int kShowMirror = 0x10000;
inline constexpr int kShowFlip = 0x20000;
constexpr int ShowEffectMode(int flags) {
    return flags & 0xFFFF;
}
// The blitter flags for a show record's flags.
constexpr int ShowBlitFlags(int flags) {
    return ((flags & kShowMirror) ? FlagMirror : 0) | ((flags & kShowFlip) ? FlagFlip : 0);
}

// Draws one image of a visual into its picture at (x, y) with the effect; blitFlags (mirror,
// flip) go with every draw but the blur passes. The picture is made the image's size when it
// is still empty. Modes without a draw leave it black; the memory band ignores (x, y).
void DrawVisualImage(Surface& picture, const Surface& image, int x, int y, const Effect& effect,
                     int blitFlags);

// Rebuilds picture from base at a brightness in percent: below 100 darker (0 black), above
// lighter (200 white), 100 the picture as it was composed. The first call keeps the picture
// in base (for standing pictures colour-keyed and with alpha, whose alpha bytes go back into
// the picture after every rebuild).
void ApplyBrightness(Surface& picture, Surface& base, int percent, bool standing);

} // namespace tavolle
