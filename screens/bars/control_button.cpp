/*
 * Gives a control its place, its additive glow and its pointer test. Create notes where the owner
 * stands at that moment, and GetX, GetY and HitTestOpaque measure the owner's movement from there.
 * Action4 and Action5 only switch the hover on and off; Update turns that into level and blink_,
 * and Draw adds the cel at the strength glow() works out from them.
 */
#include "screens/bars/control_button.h"

#include "graphics/animation.h"
#include "graphics/animation_cache.h"
#include "graphics/rect.h"
#include "graphics/surface.h"

namespace tavolle {
namespace {

// The event sheet's cells and the settings page's controls live on a page that scrolls
// under the menu's caption and above its bars.
bool OnScrollingPage(int id) {
    return (id >= 30 && id <= 149) || (id >= 171 && id <= 310);
}

constexpr Rect kPageClip{0, 35, 800, 535};
constexpr Rect kWholeScreen{0, 0, 800, 600};
// A page control answers the pointer from y 30, above where it is drawn.
constexpr int kPageHitTop = 30;

} // namespace

void ControlButton::Create(TaskParam param) {
    const ControlRecord& record = *recordOf<const ControlRecord>(param);
    layer = record.layer;
    tag = record.id;
    motion = record.motion;
    frame = record.frame;
    payload_ = record.payload;
    owner_ = record.owner;
    x = baseX = record.x;
    y = baseY = record.y;
    hovered_ = false;
    blink_ = 0;
    if (owner_) {
        ownerStartX_ = owner_->GetX();
        ownerStartY_ = owner_->GetY();
        baseX = x - ownerStartX_;
        baseY = y - ownerStartY_;
    }
    if (animationCache && record.set && record.animationName)
        animation = animationCache->Get(*record.set, record.animationName, true);
}

void ControlButton::Destroy() {
    if (animation && animationCache) animationCache->Release(animation);
    animation = nullptr;
    Task::Destroy();
}

int ControlButton::GetX() {
    return owner_ ? owner_->GetX() + x - ownerStartX_ : x;
}

int ControlButton::GetY() {
    return owner_ ? owner_->GetY() + y - ownerStartY_ : y;
}

void ControlButton::Update() {
    if (state != 0) return;
    if (!hovered_) {
        if (level > 0) level -= 32;
        return;
    }
    if (level < kFullGlow) {
        level += 32;
        return;
    }
    // blink_ runs 0, 2, up to 96 and back, so a button with an owner swings between 128 and 32.
    // The turn is tested by equality, so the step must divide kBlinkDepth.
    blink_ += blinkStep_;
    if (blink_ == 0 || blink_ == kBlinkDepth) blinkStep_ = -blinkStep_;
}

void ControlButton::Action4() {
    hovered_ = true;
    blink_ = 0;
    // The step has to point upwards again: a leftover -2 would take blink_ below 0, where it meets
    // no turning point.
    blinkStep_ = 2;
}

void ControlButton::Action5() {
    hovered_ = false;
    blink_ = 0;
}

void ControlButton::Draw() {
    drewNothing_ = !currentTarget || !Lit();
    if (drewNothing_) return;
    const bool clipped = OnScrollingPage(tag);
    if (clipped) currentTarget->SetClipRect(kPageClip);
    animation->Draw(*currentTarget, GetX(), GetY(), motion, frame, ModeAdd, glow());
    if (clipped) currentTarget->SetClipRect(kWholeScreen);
}

bool ControlButton::HitTestOpaque(int px, int py) {
    const int top = OnScrollingPage(tag) ? kPageHitTop : 0;
    const int bottom = OnScrollingPage(tag) ? 535 : 600;
    if (px < 0 || px >= 800 || py < top || py >= bottom) return false;
    if (owner_) {
        // The pointer is carried back by as far as the owner has moved since creation: with the
        // owner 30 further right, a pointer at 230 is tested as 200.
        px += ownerStartX_ - owner_->GetX();
        py += ownerStartY_ - owner_->GetY();
    }
    return Task::HitTestOpaque(px, py);
}

} // namespace tavolle
