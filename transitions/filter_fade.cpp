#include "transitions/transitions.h"

#include <cstdio>

#include "graphics/surface_load.h"

namespace tavolle {

void LoadFilter(Surface& surface, int filterWord) {
    // The filter becomes the capture's alpha: whatever alpha earlier drawing left in the
    // captured pixels must not mix into it (a missing filter then leaves all thresholds 0).
    for (Pixel& p : surface.pixels())
        p &= 0x00FFFFFFu;
    const ArchiveSet* pictures = activeTransitionHost().Pictures();
    if (!pictures) return;
    char name[32];
    std::snprintf(name, sizeof name, "FadeFilter%02d.fil", (filterWord & FilterIndexMask) + 1);
    (void)LoadMask(surface, *pictures, name, filterWord & FilterMirror, filterWord & FilterFlip,
                   filterWord & FilterInvert);
}

void FilterFade::Create(TaskParam param) {
    const FilterFadeRecord& r = *recordOf<FilterFadeRecord>(param);
    kind = r.kind;
    skippable = r.skippable;
    BeginOneImage(r.duration);
    // The fades from white and to white run the filter the other way round.
    const bool fromOrToWhite = kind == 1 || kind == 3;
    LoadFilter(capture, fromOrToWhite ? r.filter ^ FilterInvert : r.filter);
    Finish();
}

void FilterFade::Draw() {
    Surface* screen = Target();
    if (!screen) return;
    FinalFrame();
    const Step s = Shake();
    const Blend b = FadeBlend(kind, progress());
    capture.ThresholdBlitAll(*screen, s.dx, s.dy, b.flags, b.level);
}

} // namespace tavolle
