/*
 * Fades a picture through a threshold map: Create merges the filter into the capture's alpha
 * bytes, and each Draw passes the blend for the current progress to a threshold blit.
 */
#include "graphics/transitions/transitions.h"

#include <cstdio>

#include "graphics/surface_load.h"

namespace tavolle {

void LoadFilter(Surface& surface, int filterWord) {
    const ArchiveSet* pictures = transitionHost ? transitionHost->Pictures() : nullptr;
    if (!pictures)
        return;
    char name[32];
    // The mask keeps the flag bits out of the number, and the files count from 1: index 0 is
    // FadeFilter01.fil.
    std::snprintf(name, sizeof name, "FadeFilter%02d.fil", (filterWord & FilterIndexMask) + 1);
    LoadMask(surface, *pictures, name, filterWord & FilterMirror, filterWord & FilterFlip,
             filterWord & FilterInvert);
}

void FilterFade::Create(TaskParam param) {
    const FilterFadeRecord& r = *recordOf<FilterFadeRecord>(param);
    kind = r.kind;
    skippable = r.skippable;
    BeginOneImage(r.duration);
    // The fades from white and to white run the filter the other way round.
    const bool fromOrToWhite = kind == 1 || kind == 3;
    // XOR toggles the bit, so a record that already asks for inversion gets the filter upright.
    LoadFilter(capture, fromOrToWhite ? r.filter ^ FilterInvert : r.filter);
    Finish();
}

void FilterFade::Draw() {
    if (!Ready() || !currentTarget)
        return;
    FinalFrame();
    const Step s = Shake();
    const Blend b = FadeBlend(kind, progress());
    capture.ThresholdBlitAll(*currentTarget, s.dx, s.dy, b.flags, b.level);
}

} // namespace tavolle
