// The script driver and the operations on the play that go with it: loading scripts, a new
// play, and the end of a scene. The waits the driver tests are registered by their owners
// in the game's wait table.

#include "app/game_controller.h"

#include "game/command_table.h"
#include "game/info_line.h"
#include "game/modes.h"
#include "persist/game_state.h"
#include "platform/gbk.h"
#include "transitions/transitions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tavolle {
namespace {

// The most script work one frame does: instructions, and commands among them (the limit of
// tavolle-kit script trace too).
constexpr int kScriptInstructionsPerFrame = 1 << 20;
constexpr int kScriptCommandsPerFrame = 10000;

std::string_view CurrentScriptName() {
    return {gameState.scriptName, ::strnlen(gameState.scriptName, sizeof gameState.scriptName)};
}

} // namespace

void GameController::RunScript() {
    if (!script_) return;
    if (waitState != wait::Run && game_.waits.HasEnded(game_, waitState)) waitState = wait::Run;
    // Each command may start a wait, which ends this frame's run. A script that never waits
    // is cut off after far more work than a story does between two waits, and goes on in the
    // next frame: the game keeps drawing and answering its window (its close, SIGTERM).
    int instructions = kScriptInstructionsPerFrame, commands = kScriptCommandsPerFrame;
    while (waitState == wait::Run && instructions > 0 && commands > 0) {
        --instructions;
        const int step = script_->Step();
        if (step == ScriptVM::kStopped) waitState = wait::Stopped;
        if (step == ScriptVM::kCommandRan) --commands;
    }
}

void GameController::LoadScript(std::string_view name, int entry) {
    if (!script_ || !archives_) return;
    if (!script_->Load(name, &archives_->main)) {
        std::fprintf(stderr, "tavolle: the script %.*s did not load\n",
                     static_cast<int>(name.size()), name.data());
        return;
    }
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
    game_.motion.Reset();
    game_.frame.musicWaitPosition = 0;
    game_.hooks.Run(HookPoint::NewPlay, game_);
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
    game_.hooks.Run(HookPoint::SceneEnd, game_);
}

} // namespace tavolle
