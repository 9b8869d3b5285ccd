/*
 * Composes a picture out of images and derives darker or lighter versions of it. Each
 * DrawVisualImage call picks one way of drawing from the effect's mode: repeated blurring, the
 * sepia band or a single blit. The first call sizes an empty picture and later ones draw over what
 * is there, so the order of calls is the order of layers. ApplyBrightness works from a copy it
 * keeps and belongs after the composing, because anything drawn later is missing from that copy.
 */
#include "screens/scene/visual_drawing.h"

#include <algorithm>

#include "graphics/surface.h"

namespace tavolle {
namespace {

constexpr int kBlurPasses = 5;

// The memory band: the picture's rows 100..499 in a faded sepia, and 64 rows above and below
// it that darken step by step to black.
constexpr int kBandTop = 100, kBandBottom = 500, kBandFade = 64;
constexpr Pixel kBandColour = 0xC8C0C0;

void drawRows(const Surface& image, Surface& picture, int top, int bottom, int flags,
              Pixel colour) {
    // Rows past a short image are dropped: at a height of 480 the band ends at row 480, and the
    // lower fade from row 500 on is skipped.
    top = std::max(top, 0);
    bottom = std::min(bottom, image.height());
    if (top >= bottom) return;
    image.Blit(picture, 0, top, {0, top, image.width(), bottom}, ModeMonoTint | flags, int(colour));
}

void drawMemoryBand(const Surface& image, Surface& picture, int flags) {
    drawRows(image, picture, kBandTop, kBandBottom, flags, kBandColour);
    for (int i = 0; i < kBandFade; ++i) {
        // Step 0 gives 200 and 192, the band's own colour, so no seam shows; step 63 gives 4 and
        // 3, almost black.
        const int red = 200 - 200 * i / kBandFade, other = 192 - 3 * i;
        const Pixel colour = Pixel(red) << 16 | Pixel(other) << 8 | Pixel(other);
        drawRows(image, picture, kBandTop - 1 - i, kBandTop - i, flags, colour);
        drawRows(image, picture, kBandBottom + i, kBandBottom + i + 1, flags, colour);
    }
}

// Each pass blurs the result of the one before; the last writes the picture.
void drawBlurred(const Surface& image, Surface& picture, int x, int y) {
    Surface work(image.width(), image.height(), false);
    image.BlitAll(work, 0, 0, ModeBlur);
    for (int pass = 2; pass < kBlurPasses; ++pass)
        work.BlitAll(work, 0, 0, ModeBlur);
    work.BlitAll(picture, x, y, ModeBlur);
}

} // namespace

void DrawVisualImage(Surface& picture, const Surface& image, int x, int y, const Effect& effect,
                     int blitFlags) {
    if (image.empty()) return;
    if (picture.empty() && !picture.Create(image.width(), image.height(), false)) return;
    if (effect.mode == kEffectBlur) {
        drawBlurred(image, picture, x, y);
    } else if (effect.mode == kEffectMemoryBand) {
        drawMemoryBand(image, picture, blitFlags);
    } else if (const auto blend = VisualBlend(effect)) {
        image.BlitAll(picture, x, y, blend->flags | blitFlags, blend->param);
    }
}

void ApplyBrightness(Surface& picture, Surface& base, int percent, bool standing) {
    if (picture.empty()) return;
    // Later calls start from base again, so 50 percent followed by 100 gives the full picture back
    // instead of building on the darkened one.
    if (base.empty()) {
        if (!base.Create(picture.width(), picture.height(), standing)) return;
        if (standing) base.SetHasAlpha();
        picture.BlitAll(base, 0, 0);
    }
    if (percent < 100)
        base.BlitAll(picture, 0, 0, ModeDarken, EffectLevel(percent));
    else
        base.BlitAll(picture, 0, 0, ModeLighten, EffectLevel(percent - 100));
    if (standing) base.CopyAlphaTo(picture);
}

} // namespace tavolle
