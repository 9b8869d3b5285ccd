/*
 * Draws the captured picture through a ring wave, one pixel at a time. Each frame turns the
 * progress into a level, which sets the wave's phase and strength and how far the pixels are
 * lightened or scaled.
 */
#include <algorithm>

#include "graphics/pixel_math.h"
#include "graphics/transitions/ripple.h"
#include "graphics/transitions/transitions.h"

namespace tavolle {

void RippleTransition::Create(TaskParam param) {
    const RippleRecord& r = *recordOf<RippleRecord>(param);
    kind = r.kind;
    skippable = r.skippable;
    BeginOneImage(r.duration, kRippleBorder);
    Finish();
}

void RippleTransition::Draw() {
    if (!Ready() || !currentTarget || capture.empty())
        return;
    FinalFrame();
    const int k = RippleLevel(kind, progress());
    const RippleWave wave(k, RippleAmplitude(kind, k));
    const bool lighten = RippleLightens(kind);
    // Straight into the screen, without the shake: the wave moves the picture enough.
    Surface& screen = *currentTarget;
    // The wave's tables cover only the transition size, so a larger screen is drawn just that far.
    const int width = std::min(screen.width(), kTransitionWidth);
    const int height = std::min(screen.height(), kTransitionHeight);
    for (int row = 0; row < height; ++row) {
        Pixel* out = screen.row(row);
        for (int col = 0; col < width; ++col) {
            const Step d = wave.At(col, row);
            // The border keeps the index in range: a dx of -16 at column 0 reads capture column
            // 16.
            const Pixel p = capture.at(col + d.dx + kRippleBorder, row - d.dy + kRippleBorder);
            out[col] = lighten ? pixel::lighten(p, k) : pixel::scale(p, k);
        }
    }
}

} // namespace tavolle
