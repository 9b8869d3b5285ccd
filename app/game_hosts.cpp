/*
 * Answers the lower layers from a Game context and writes their changes back to it, so hosts built
 * on the same Game see each other's changes at once. Plain values are copied to and from its
 * state, motion and frame parts. Calls that concern the scene go through hooks that may be unset,
 * and then do nothing or give a fixed answer.
 */
#include "app/game_hosts.h"

#include "controls/control_board.h"
#include "game/modes.h"
#include "persist/game_state.h"
#include "resources/archive_plan.h"

namespace tavolle {

std::optional<Pixel> ScreenHost::BackgroundOverride() const {
    // A separate flag marks the override, so colour 0 counts as an override and differs from none.
    if (!game_.state.backgroundOverride) return std::nullopt;
    return static_cast<Pixel>(game_.state.backgroundColour);
}

void ScreenHost::SetBackgroundOverride(std::optional<Pixel> colour) {
    game_.state.backgroundOverride = colour.has_value();
    game_.state.backgroundColour = static_cast<std::int32_t>(colour.value_or(0));
}

int ScreenHost::Brightness() const {
    return game_.state.brightness;
}

void ScreenHost::SetBrightness(int percent) {
    game_.state.brightness = percent;
}

PostEffectValues ScreenHost::PostEffects() const {
    const ScreenMotion& motion = game_.motion;
    return {.waveAmplitude = motion.wave.amplitude,
            .wavePhase = motion.wave.phase,
            .modeFlags = game_.mode,
            .zoom = motion.zoom.factor,
            .previousZoom = motion.previousZoom,
            .zoomCentreX = motion.zoom.x,
            .zoomCentreY = motion.zoom.y,
            .zoomBlur = motion.zoom.blur};
}

void ScreenHost::ClearSceneShake() {
    // Only the scene offsets are zeroed; the text offsets keep their values.
    game_.motion.offsets.sceneX = 0;
    game_.motion.offsets.sceneY = 0;
}

void ScreenHost::Forget(const Task* task) {
    // Clears the frame's pointers to this task, so neither dangles once it is gone.
    if (game_.frame.currentTransition == task) game_.frame.currentTransition = nullptr;
    if (game_.frame.exclusiveOwner == task) game_.frame.exclusiveOwner = nullptr;
    if (controls::ControlBoard* board = game_.Find<controls::ControlBoard>()) board->Forget(task);
}

bool ScreenHost::HasBackgroundTask() const {
    return game_.scene.hasBackgroundTask && game_.scene.hasBackgroundTask();
}

void ScreenHost::RecomposeStandingPictures() {
    if (game_.scene.recomposeStandingPictures) game_.scene.recomposeStandingPictures();
}

int TextHost::StandingPictureState(int slot) const {
    // Without a hook the answer for every slot is -1.
    return game_.scene.standingPictureState ? game_.scene.standingPictureState(slot) : -1;
}

void SoundHost::musicStarted() {
    if (game_.scene.musicStarted) game_.scene.musicStarted();
}

Step ScreenHost::SceneShake() const {
    return {game_.motion.offsets.sceneX, game_.motion.offsets.sceneY};
}

const ArchiveSet* ScreenHost::Pictures() const {
    return game_.archives ? &game_.archives->main : nullptr;
}

bool SoundHost::waitingForEffect() const {
    return game_.wait == wait::Effect;
}

void SoundHost::endEffectWait() {
    // Ends only an effect wait; a transition or shake wait stays in force.
    if (game_.wait == wait::Effect) game_.wait = wait::Run;
}

} // namespace tavolle
