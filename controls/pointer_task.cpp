/*
 * Fades the game's pointer and decides when the desktop's shows instead. Update moves the level
 * towards hidden or full and settles the desktop pointer; Draw then paints the frame chosen by the
 * tag at the mouse position. With the desktop type nothing is painted, and hiding takes effect at
 * once instead of fading.
 */
#include "controls/pointer_task.h"

#include "controls/system_pointer.h"
#include "graphics/animation.h"
#include "graphics/animation_cache.h"
#include "graphics/blend.h"
#include "graphics/surface.h"
#include "input/input_state.h"

#include <algorithm>

namespace tavolle::controls {
namespace {

constexpr int kFadeStep = 32;
constexpr int kFull = 256;

bool OnScreen(int x, int y) {
    return x >= 0 && x < 800 && y >= 0 && y < 600;
}

} // namespace

void PointerTask::Create(TaskParam param) {
    layer = kPointerLayer;
    tag = std::clamp(static_cast<int>(param), PointerArrow, PointerSystem);
    level = kFull;
    ShowSystemPointer(false);
}

void PointerTask::Destroy() {
    if (pointers_ && animationCache) animationCache->Release(pointers_);
    pointers_ = nullptr;
    Task::Destroy();
}

void PointerTask::SetTag(int type) {
    tag = std::clamp(type, PointerArrow, PointerSystem);
}

void PointerTask::ShowSystemPointer(bool shown) {
    // Asking again for the state already held changes nothing, so this task adds at most one Hide
    // to the count it shares with others.
    if (!desktop_ || hidingDesktop_ == !shown) return;
    hidingDesktop_ = !shown;
    if (shown)
        desktop_->Show();
    else
        desktop_->Hide();
}

void PointerTask::Update() {
    const bool hidden = hideWhenIdle_ || hiddenByScript_;
    // A full fade takes 256 / 32 = 8 updates; turning round halfway continues from the current
    // level.
    level = std::clamp(level + (hidden ? -kFadeStep : kFadeStep), 0, kFull);
    if (tag == PointerSystem)
        ShowSystemPointer(!hidden);
    else
        ShowSystemPointer(!OnScreen(inputState.mouseX, inputState.mouseY));
}

DrawnKey<4>::Values PointerTask::DrawnValues() const {
    return {tag, level, inputState.mouseX, inputState.mouseY};
}

void PointerTask::Draw() {
    // Recorded before the early returns, so a Draw that paints nothing still counts for
    // DrawsAsBefore.
    drawn_.Drew(DrawnValues());
    if (tag == PointerSystem || level <= 0 || !pointers_ || !currentTarget) return;
    if (!OnScreen(inputState.mouseX, inputState.mouseY)) return;
    pointers_->Draw(*currentTarget, inputState.mouseX, inputState.mouseY, 0, tag,
                    level >= kFull ? ModeCopy : ModeOpacity, level);
}

} // namespace tavolle::controls
