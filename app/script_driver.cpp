// The script driver and the operations on the play that go with it: loading scripts, a new
// play, and the end of a scene.

#include "app/game_controller.h"

#include "app/game_script.h"
#include "app/info_line.h"
#include "app/modes.h"
#include "graphics/transitions/transitions.h"
#include "persist/game_state.h"
#include "platform/gbk.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tavolle {
namespace {

// Pause kinds.
constexpr int kUnclickablePause = 1;
constexpr int kHardPause = 2;

std::string_view CurrentScriptName() {
    return {gameState.scriptName, ::strnlen(gameState.scriptName, sizeof gameState.scriptName)};
}

} // namespace

void GameController::RunScript() {
    if (!script_) return;
    if (waitState != wait::Run && WaitEnded(waitState)) waitState = wait::Run;
    // Each command may start a wait, which ends this frame's run.
    while (waitState == wait::Run) {
        if (!script_->Run()) waitState = wait::Stopped;
    }
}

// Whether the thing the script waits for is done. Waits that other parts end themselves (the
// message's click, the effect the channels report) and waits not listed here never end here.
bool GameController::WaitEnded(std::uint32_t w) {
    switch (w) {
    case wait::Transition:
        return currentTransition_ == nullptr;
    case wait::Music:
        if (musicWaitPosition_ <= 0) return tasks_->Layer(VoiceTask::kLayer).empty();
        return !channels_->musicPlaying() ||
               channels_->musicPositionMs() >= static_cast<std::uint32_t>(musicWaitPosition_);
    case wait::Shake:
        return motion_.shake.amplitude == 0;
    case wait::Wave:
        return motion_.wave.counter >= motion_.wave.duration;
    case wait::Zoom:
        return motion_.zoom.counter >= motion_.zoom.duration;
    case wait::Pause:
        return PauseEnded();
    default:
        return false;
    }
}

void GameController::StartPause(int frames, int kind) {
    pauseFrames_ = frames;
    pauseKind_ = kind;
    waitState = wait::Pause;
}

bool GameController::PauseEnded() {
    if (skip_ && pauseKind_ != kHardPause) return true;
    const bool clicked = inputState.clicked() || inputState.wheel < 0;
    if (clicked && pauseKind_ != kUnclickablePause && pauseKind_ != kHardPause) return true;
    return pauseFrames_ > 0 && --pauseFrames_ == 0;
}

void GameController::LoadScript(std::string_view name, int entry) {
    if (!script_ || !archives_ || !script_->Load(name, &archives_->main)) return;
    const std::size_t length = platform::gbkPrefixLength(name, kScriptNameSize - 1);
    std::fill(std::begin(gameState.scriptName), std::end(gameState.scriptName), '\0');
    std::copy_n(name.data(), length, gameState.scriptName);
    readFlags_.RestoreReadFlags(*script_, CurrentScriptName());
    SeekEntry(entry);
}

void GameController::SeekEntry(int entry) {
    if (script_) script_->SeekEntry(entry);
    gameState.entry = entry;
}

void GameController::StoreReadFlags() {
    if (script_ && !readFlags_.StoreReadFlags(*script_, CurrentScriptName()))
        std::fputs("tavolle: cannot write Save\\Script.dat\n", stderr);
}

void GameController::ResetGameState() {
    StoreReadFlags();
    ClearGameState(gameState);
    motion_.Reset();
    musicWaitPosition_ = 0;
}

void GameController::FadeOutAll(int duration) {
    CloseInfo();
    FadeRecord fade{.x = 400, .y = 300, .kind = 2, .duration = duration};
    AddTask(new FadeTransition, paramOf(&fade));
    channels_->fadeOutMusic(MusicSlot::A, duration);
    channels_->fadeOutMusic(MusicSlot::B, duration);
    gameState.musicTrackA = gameState.musicTrackB = -1;
    // One-shot effects (tagged -1 in the effects' layer) end at once, the channels fade.
    for (Task* task : tasks_->Layer(EffectTask::kLayer))
        if (task->tag < 0 && !task->killed) task->Kill();
    for (int channel = 0; channel < kEffectChannelCount; ++channel) {
        channels_->fadeOutEffectChannel(channel, duration, false);
        std::fill(std::begin(gameState.effectNames[channel]),
                  std::end(gameState.effectNames[channel]), '\0');
        gameState.effectLevels[channel] = 0;
    }
}

} // namespace tavolle
