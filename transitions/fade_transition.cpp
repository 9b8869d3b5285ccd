/*
 * Fades one captured picture, optionally zooming, or moves it between two brightness values.
 * Create captures the background and settles the start and target; Draw picks a blend from the
 * kind and the progress.
 */
#include "transitions/transitions.h"

namespace tavolle {
namespace {

constexpr int kBrightnessKind = 8;

} // namespace

void FadeTransition::Create(TaskParam param) {
    const FadeRecord& r = *recordOf<FadeRecord>(param);
    x = r.x;
    y = r.y;
    kind = r.kind;
    zoom_ = EffectiveZoom(r.zoom);
    skippable = r.skippable;
    BeginOneImage(r.duration);
    if (kind == kBrightnessKind) {
        TransitionHost& host = activeTransitionHost();
        // Read after BeginOneImage, because the transition killed there may reset the brightness,
        // and before SetBrightness overwrites it.
        startBrightness_ = host.Brightness();
        targetBrightness_ = r.brightness;
        host.SetBrightness(r.brightness);
    }
    Finish();
}

void FadeTransition::Draw() {
    Surface* screen = Target();
    if (!screen) return;
    // The result is not needed: the clamped level already gives the last picture.
    FinalFrame();
    const Step s = Shake();
    if (kind == kBrightnessKind) {
        // From 100 to 50 at level 15 of 60, h is 88 and the darken level 225.
        const int h = Brightness(startBrightness_, targetBrightness_, level, duration);
        const Blend b = BrightnessBlend(h);
        capture.BlitAll(*screen, s.dx, s.dy, b.flags, b.level);
        return;
    }
    const int t = progress();
    const Blend b = FadeBlend(kind, t);
    if (zoom_ != kNoZoom && kind >= 0 && kind <= 3) {
        const Rect source = ZoomRect(x, y, zoom_, FadeZoomAmount(kind, t));
        capture.StretchBlit(*screen, ShakenScreen(), source, b.flags, b.level);
    } else {
        capture.BlitAll(*screen, s.dx, s.dy, b.flags, b.level);
    }
}

Transition::Ending FadeTransition::EndingOf() const {
    // The mosaic fade out to black ends black as well.
    return kind == 5 ? Ending::Black : FadeEnding(kind);
}

} // namespace tavolle
