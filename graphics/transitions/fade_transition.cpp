/*
 * Fades one captured picture onto the current target. Create copies the record and, for the
 * brightness kind, switches the host's brightness at once; each Draw then works out a blend and
 * draws the capture with it, zoomed or unzoomed. Draw does nothing until Ready holds and a target
 * is set.
 */
#include "graphics/transitions/transitions.h"

namespace tavolle {
namespace {

constexpr int kBrightnessKind = 8;
constexpr int kNoZoom = 100;

} // namespace

void FadeTransition::Create(TaskParam param) {
    const FadeRecord& r = *recordOf<FadeRecord>(param);
    x = r.x;
    y = r.y;
    kind = r.kind;
    zoom_ = EffectiveZoom(r.zoom);
    skippable = r.skippable;
    BeginOneImage(r.duration);
    if (kind == kBrightnessKind && transitionHost) {
        // Read before SetBrightness, or the fade would start at its target.
        startBrightness_ = transitionHost->Brightness();
        targetBrightness_ = r.brightness;
        transitionHost->SetBrightness(r.brightness);
    }
    Finish();
}

void FadeTransition::Draw() {
    if (!Ready() || !currentTarget)
        return;
    FinalFrame();
    const Step s = Shake();
    if (kind == kBrightnessKind) {
        const int h = Brightness(startBrightness_, targetBrightness_, level, duration);
        const Blend b = BrightnessBlend(h);
        capture.BlitAll(*currentTarget, s.dx, s.dy, b.flags, b.level);
        return;
    }
    const int t = progress();
    const Blend b = FadeBlend(kind, t);
    // A zoom of 100 and kinds outside 0..3 take the plain blit below.
    if (zoom_ != kNoZoom && kind >= 0 && kind <= 3) {
        const Rect source = ZoomRect(x, y, zoom_, FadeZoomAmount(kind, t));
        const Rect screen{s.dx, s.dy, s.dx + kTransitionWidth, s.dy + kTransitionHeight};
        capture.StretchBlit(*currentTarget, screen, source, b.flags, b.level);
    } else {
        capture.BlitAll(*currentTarget, s.dx, s.dy, b.flags, b.level);
    }
}

Transition::Ending FadeTransition::EndingOf() const {
    // The mosaic fade out to black ends black as well.
    return kind == 5 ? Ending::Black : FadeEnding(kind);
}

} // namespace tavolle
