/*
 * Runs the shared life of an ending element: a level that rises to 256 and falls after closing,
 * and a list of what it took from the caches. Derived classes call Create first, load through
 * Picture or AnimationOf, and move their own state in Step. Destroy gives back one hold for each
 * successful load.
 */
#include "screens/ending/ending_element.h"

#include "graphics/animation.h"
#include "graphics/animation_cache.h"
#include "graphics/blend.h"
#include "graphics/surface_load.h"

#include <algorithm>
#include <string>

namespace tavolle {

EndingElement::EndingElement(EndingAssets assets, int elementLayer, int fadeStep)
    : assets_(assets), layer_(elementLayer), fadeStep_(fadeStep) {}

EndingElement::~EndingElement() = default;

void EndingElement::Create(TaskParam) {
    layer = layer_;
    level = 0;
}

// Closing in the middle of a fade starts from the level reached: at 96 with a step of 16, the
// element goes after 6 updates. Step still runs in the update that calls Kill.
void EndingElement::Update() {
    if (!closing_)
        level = std::min(level + fadeStep_, 256);
    else if (ClosesByFade()) {
        level = std::max(level - fadeStep_, 0);
        if (level == 0) Kill();
    }
    Step();
}

void EndingElement::Action1() {
    // A second close is ignored, so StartClosing runs once and cannot restart a leaving motion.
    if (closing_) return;
    closing_ = true;
    StartClosing();
}

Surface* EndingElement::Picture(std::string_view name, bool transparent) {
    if (!assets_.set || !assets_.animations) return nullptr;
    Surface* picture = assets_.animations->surfaces().Get(*assets_.set, name, transparent);
    // The same picture loaded twice is listed twice, which keeps releases equal to loads.
    if (picture) pictures_.push_back(picture);
    return picture;
}

Animation* EndingElement::AnimationOf(std::string_view name, bool transparent) {
    return assets_.set ? AnimationOf(*assets_.set, name, transparent) : nullptr;
}

Animation* EndingElement::AnimationOf(const ArchiveSet& set, std::string_view name,
                                      bool transparent) {
    if (!assets_.animations) return nullptr;
    Animation* animation = assets_.animations->Get(set, name, transparent);
    if (!animation) return nullptr;
    animations_.push_back(animation);
    // Merging the mask again into a sheet that has it leaves the sheet the same.
    if (Surface* sheet = const_cast<Surface*>(animation->sheet()); sheet && name.size() > 4) {
        // "Cast.ani" gives "Cast-msk.fil". The result of the load is dropped, so an animation
        // without a mask is still returned.
        const std::string mask = std::string(name.substr(0, name.size() - 4)) + "-msk.fil";
        (void)LoadMask(*sheet, set, mask, false, false, false);
    }
    return animation;
}

void EndingElement::Destroy() {
    if (assets_.animations) {
        for (const Animation* animation : animations_)
            assets_.animations->Release(animation);
        for (const Surface* picture : pictures_)
            assets_.animations->surfaces().Release(picture);
    }
    // Emptying the lists keeps a repeated Destroy from releasing the same holds twice.
    animations_.clear();
    pictures_.clear();
}

void DrawFaded(const Animation& animation, Surface& target, int x, int y, int motion, int tick,
               int alpha) {
    if (alpha <= 0) return;
    if (alpha >= 256)
        animation.DrawAlpha(target, x, y, motion, tick);
    else
        animation.DrawAlpha(target, x, y, motion, tick, ModeOpacity, alpha);
}

} // namespace tavolle
