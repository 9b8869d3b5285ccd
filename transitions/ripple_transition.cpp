#include <algorithm>

#include "graphics/pixel_math.h"
#include "transitions/ripple.h"
#include "transitions/transitions.h"

namespace tavolle {
namespace {

// One frame of the ripple into the screen: each pixel the displaced capture pixel, darkened
// towards black or lightened towards white by k.
template <bool Lighten>
void drawRipple(const Surface& capture, Surface& screen, const RippleWave& wave, int k) {
    const int width = std::min(screen.width(), kScreenWidth);
    const int height = std::min(screen.height(), kScreenHeight);
    // Held apart from the surfaces, so that writing the screen cannot make them re-read.
    const Pixel* source = capture.pixels().data();
    const std::ptrdiff_t stride = capture.width();
    for (int row = 0; row < height; ++row) {
        Pixel* out = screen.row(row);
        const Pixel* centre = source + (row + kRippleBorder) * stride + kRippleBorder;
        for (int col = 0; col < width; ++col) {
            const Step d = wave.At(col, row);
            const Pixel p = centre[col + d.dx - d.dy * stride];
            out[col] = Lighten ? pixel::lighten(p, k) : pixel::scale(p, k);
        }
    }
}

} // namespace

void RippleTransition::Create(TaskParam param) {
    const RippleRecord& r = *recordOf<RippleRecord>(param);
    kind = r.kind;
    skippable = r.skippable;
    BeginOneImage(r.duration, kRippleBorder);
    Finish();
}

void RippleTransition::Draw() {
    Surface* screen = Target();
    if (!screen || capture.empty()) return;
    FinalFrame();
    const int k = RippleLevel(kind, progress());
    const RippleWave wave(k, RippleAmplitude(kind, k));
    // Straight into the screen, without the shake: the wave moves the picture enough.
    if (RippleLightens(kind))
        drawRipple<true>(capture, *screen, wave, k);
    else
        drawRipple<false>(capture, *screen, wave, k);
}

} // namespace tavolle
