/*
 * Builds a full-screen picture when its task is created and puts it on the current target at each
 * draw. Create looks up the record and draws its image, then its overlay, through the surface
 * cache; Draw only blits the result, shifted by the scene's shake, or fills with black when there
 * is none. SetBrightness rewrites picture_ from base_, which stays empty until the first change.
 */
#include "screens/scene/visual_picture.h"

#include "graphics/animation_cache.h"
#include "graphics/surface_cache.h"
#include "resources/data_tables.h"
#include "screens/scene/scenery.h"
#include "screens/scene/visual_drawing.h"
#include "tasks/screen_effects.h"

namespace tavolle {

Effect VisualPicture::effect() const {
    return {ShowEffectMode(show_.flags), show_.p1, show_.p2, show_.p3};
}

const VisualRecord* VisualPicture::record() const {
    return IsVisualNumber(show_.visual) ? &dataTables.visuals[show_.visual] : nullptr;
}

void VisualPicture::Create(TaskParam) {
    layer = kVisualLayer;
    tag = show_.visual;
    state = kDrawPicture;
    const VisualRecord* r = record();
    if (!r) return;
    drawImage(r->image, 0, 0, false);
    // An overlay over a missing image has nothing to be drawn into.
    if (!picture_.empty() && !r->overlay.empty())
        drawImage(r->overlay, r->overlayX, r->overlayY, true);
}

void VisualPicture::drawImage(std::string_view name, int px, int py, bool keyed) {
    const ArchiveSet* set = scene_.host().MainSet();
    if (!set || !surfaceCache || name.empty()) return;
    // The surface is only borrowed and goes back to the cache below; the picture has its own
    // pixels and does not need it afterwards.
    Surface* image = surfaceCache->Get(*set, name, keyed);
    if (!image) return;
    DrawVisualImage(picture_, *image, px, py, effect(), ShowBlitFlags(show_.flags));
    surfaceCache->Release(image);
}

void VisualPicture::Draw() {
    if (!currentTarget) return;
    const Step shake = scene_.host().SceneShake();
    // Without a picture the scene is black: what the screen held before would otherwise stay
    // under everything drawn over it, and half-transparent windows would pile up on it.
    if (picture_.empty() && (state == kDrawPicture || state == kDrawBaseOnce)) {
        currentTarget->Fill(nullptr, 0);
        state = kDrawPicture;
        return;
    }
    if (state == kDrawPicture) {
        picture_.BlitAll(*currentTarget, shake.dx, shake.dy);
    } else if (state == kDrawBaseOnce) {
        (base_.empty() ? picture_ : base_).BlitAll(*currentTarget, shake.dx, shake.dy);
        state = kDrawPicture;
    }
}

void VisualPicture::SetBrightness(int percent) {
    // The value is kept even when there is no picture to rebuild.
    brightness_ = percent;
    ApplyBrightness(picture_, base_, percent, false);
    scene_.host().MarkChanged(kWholeScreenChanged);
}

void VisualPicture::Kill() {
    // The scene drops its pointer first, so that it does not hold one to a task that has ended.
    scene_.Forget(this);
    Task::Kill();
}

void VisualPicture::Destroy() {
    picture_.Free();
    base_.Free();
}

} // namespace tavolle
