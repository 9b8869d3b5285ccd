// The transitions between two captured backgrounds: the old one and the newly composed one.

#include "transitions/transitions.h"

namespace tavolle {

void ZoomCrossfade::Create(TaskParam param) {
    const ZoomCrossfadeRecord& r = *recordOf<ZoomCrossfadeRecord>(param);
    x = r.x;
    y = r.y;
    // A script zoom of 0 becomes 100 here, so Draw treats it as a plain cross-fade.
    zoom_ = EffectiveZoom(r.zoom);
    skippable = r.skippable;
    BeginTwoImages(r.duration);
    Finish();
}

void ZoomCrossfade::Draw() {
    Surface* target = Target();
    // The final-frame test comes before progress(), so a level past the duration never reaches the
    // blends below.
    if (!target || ShowedIncoming(*target)) return;
    Surface& screen = *target;
    const Step s = Shake();
    const int t = progress();
    if (zoom_ == kNoZoom) {
        capture.BlitAll(screen, s.dx, s.dy);
        incoming.BlitAll(screen, s.dx, s.dy, ModeOpacity, t);
    } else if (zoom_ > 0) {
        // Into the old picture, while the new one fades in over it.
        capture.StretchBlit(screen, ShakenScreen(), ZoomRect(x, y, zoom_, t), ModeCopy, kFullLevel);
        incoming.BlitAll(screen, s.dx, s.dy, ModeOpacity, t);
    } else {
        // The new picture zooms out to its full size as it fades in.
        capture.BlitAll(screen, s.dx, s.dy);
        // ZoomRect drops the sign of the zoom. With x = 400 and zoom -200, columns 200 to 600 of
        // the new picture fill the screen at t = 0, and 150 to 650 at t = 64.
        incoming.StretchBlit(screen, ShakenScreen(), ZoomRect(x, y, zoom_, kFullLevel - t),
                             ModeOpacity, t);
    }
}

void PushTransition::Create(TaskParam param) {
    const PushRecord& r = *recordOf<PushRecord>(param);
    direction_ = r.direction;
    skippable = r.skippable;
    BeginTwoImages(r.duration);
    Finish();
}

void PushTransition::Draw() {
    Surface* target = Target();
    if (!target) return;
    Surface& screen = *target;
    // A diagonal push leaves two corners that neither picture covers, so the last frame must be
    // wiped first.
    screen.Clear();
    if (ShowedIncoming(screen)) return;
    const Step s = Shake();
    const int t = progress();
    // Direction 0 at level 15 of 60 puts the old picture at dx = 200 and the new one at -600, with
    // darken levels 192 and 64.
    const Step old = PushOldOffset(direction_, level, duration);
    const Step next = PushNewOffset(direction_, level, duration);
    capture.BlitAll(screen, old.dx + s.dx, old.dy + s.dy, ModeDarken, kFullLevel - t);
    incoming.BlitAll(screen, next.dx + s.dx, next.dy + s.dy, ModeDarken, t);
}

void FilterCrossfade::Create(TaskParam param) {
    const FilterCrossfadeRecord& r = *recordOf<FilterCrossfadeRecord>(param);
    skippable = r.skippable;
    BeginTwoImages(r.duration);
    // The filter goes into the alpha of the captured pixels, so it has to follow BeginTwoImages,
    // which creates and fills that surface.
    LoadFilter(incoming, r.filter);
    Finish();
}

void FilterCrossfade::Draw() {
    Surface* target = Target();
    if (!target || ShowedIncoming(*target)) return;
    Surface& screen = *target;
    const Step s = Shake();
    capture.BlitAll(screen, s.dx, s.dy);
    incoming.ThresholdBlitAll(screen, s.dx, s.dy, ModeOpacity, progress());
}

} // namespace tavolle
