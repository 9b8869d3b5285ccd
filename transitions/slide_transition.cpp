/*
 * Slides one captured picture in or out while fading it, clearing the screen each frame because
 * the moving picture uncovers part of it.
 */
#include "transitions/transitions.h"

namespace tavolle {

void SlideTransition::Create(TaskParam param) {
    const SlideRecord& r = *recordOf<SlideRecord>(param);
    direction_ = r.direction;
    kind = r.kind;
    skippable = r.skippable;
    BeginOneImage(r.duration);
    Finish();
}

void SlideTransition::Draw() {
    Surface* target = Target();
    if (!target) return;
    Surface& screen = *target;
    screen.Clear();
    FinalFrame();
    const Step s = Shake();
    // Direction 0 at level 15 of 60 gives dx = 600 for kind 0.
    const Step at = SlideOffset(direction_, kind, level, duration);
    const Blend b = FadeBlend(kind, progress());
    capture.BlitAll(screen, at.dx + s.dx, at.dy + s.dy, b.flags, b.level);
}

} // namespace tavolle
