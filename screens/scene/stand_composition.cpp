#include "screens/scene/stand_composition.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/animation.h"
#include "graphics/animation_cache.h"
#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "resources/data_tables.h"

namespace tavolle {
namespace {

// An overlay placed this far away is a damaged record, not a part of the picture.
constexpr int kMaxOverlayOffset = 1 << 14;

Rect unite(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The cel's pixels on a colour-keyed surface of their own: whatever key the cached sheet
// has, what is empty around the body stays empty in every effect (a lightened or inverted
// empty pixel would otherwise show as a box around the character, and a darkened dark one as
// a hole in it).
Surface keyedCel(const Cel& cel) {
    Surface body(cel.celWidth(), cel.celHeight(), true);
    cel.Draw(body, cel.hotX(), cel.hotY());
    return body;
}

} // namespace

bool ComposeStandPicture(const StandRecord& record, const ArchiveSet& set, const EffectBlend& blend,
                         Surface& picture, Rect& stageRect) {
    picture.Free();
    if (!animationCache || !surfaceCache) return false;
    Animation* animation = animationCache->Get(set, record.body, false);
    if (!animation) return false;
    const Cel* cel = animation->CelAt(0, 0);
    if (!cel || cel->celWidth() <= 0 || cel->celHeight() <= 0) {
        animationCache->Release(animation);
        return false;
    }
    const Rect body = {kStageCentreX - cel->hotX(), kStageBottom - cel->celHeight(),
                       kStageCentreX - cel->hotX() + cel->celWidth(), kStageBottom};

    Surface* overlay = nullptr;
    Rect overlayRect;
    if (!record.overlay.empty() && std::abs(record.overlayX) <= kMaxOverlayOffset &&
        std::abs(record.overlayY) <= kMaxOverlayOffset)
        overlay = surfaceCache->Get(set, record.overlay, true);
    if (overlay)
        overlayRect = {record.overlayX, record.overlayY, record.overlayX + overlay->width(),
                       record.overlayY + overlay->height()};
    stageRect = overlay ? unite(body, overlayRect) : body;

    if (picture.Create(stageRect.width(), stageRect.height(), false)) {
        keyedCel(*cel).BlitAll(picture, body.left - stageRect.left, body.top - stageRect.top,
                               blend.flags, blend.param);
        if (overlay)
            overlay->BlitAll(picture, overlayRect.left - stageRect.left,
                             overlayRect.top - stageRect.top, blend.flags, blend.param);
        if (!record.mask.empty()) (void)LoadMask(picture, set, record.mask, false, false, false);
    }
    if (overlay) surfaceCache->Release(overlay);
    animationCache->Release(animation);
    return !picture.empty();
}

} // namespace tavolle
