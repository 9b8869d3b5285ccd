// The script's own commands and the waits that go with them.

#include "game/game.h"
#include "game/modes.h"
#include "game/play.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "sound/channels/sound_channels.h"
#include "sound/channels/voice_task.h"
#include "tasks/task_manager.h"

namespace tavolle {
namespace {

enum Command : int {
    kPause = 6,
    kWaitTransition = 63,
    kSetVariable = 81,
    kGetVariable = 82,
    kSetSystemVariable = 83,
    kGetSystemVariable = 84,
    kLoadScript = 93,
    kSeekEntry = 95,
};

bool SystemVariableIndex(std::int32_t n) {
    return n >= 0 && n < kSystemVariableCount;
}

// A target of 0 or less waits for the voice layer to empty, a positive one for the music to reach
// that many milliseconds. With no tasks or channels, or once the music has stopped, the wait
// counts as ended, so the script cannot hang on a sound that is gone.
bool MusicWaitEnded(Game& game) {
    if (game.frame.musicWaitPosition <= 0)
        return !game.tasks || game.tasks->Layer(VoiceTask::kLayer).empty();
    return !game.channels || !game.channels->musicPlaying() ||
           game.channels->musicPositionMs() >=
               static_cast<std::uint32_t>(game.frame.musicWaitPosition);
}

} // namespace

// Frames at 60 a second, cut towards zero: 100 gives 60, 2 gives 1. The product is taken in 64
// bits, so a large script value cannot overflow it.
int FramesOf(long long hundredths) {
    return static_cast<int>(hundredths * 3 / 5);
}

void RegisterPlayCommands(Game& game) {
    CommandTable& commands = game.commands;
    // Arguments: time in hundredths (0 or less: until clicked), pause kind.
    commands.Register(kPause, [](Game& g, const CommandCall& call) {
        g.StartPause(FramesOf(call[0]), call[1]);
        return 0;
    });
    commands.Register(kWaitTransition, [](Game& g, const CommandCall&) {
        // Ended by the Transition condition registered below, at its first check if no transition
        // is running.
        g.wait = wait::Transition;
        return 0;
    });
    commands.Register(kSetVariable, [](Game&, const CommandCall& call) {
        SetGameVariable(call[0], call[1]);
        return 0;
    });
    commands.Register(kGetVariable,
                      [](Game&, const CommandCall& call) { return GameVariable(call[0]); });
    commands.Register(kSetSystemVariable, [](Game& g, const CommandCall& call) {
        // An index outside the table writes and saves nothing, and reading one gives 0.
        if (!SystemVariableIndex(call[0])) return 0;
        // These variables live in the configuration, not the game state, and are saved on each
        // write.
        g.config.systemVariables[call[0]] = call[1];
        (void)g.SaveConfiguration(); // a failure has told the player
        return 0;
    });
    commands.Register(kGetSystemVariable, [](Game& g, const CommandCall& call) {
        return SystemVariableIndex(call[0]) ? g.config.systemVariables[call[0]] : 0;
    });
    // Arguments: script name (text slot 0), entry.
    commands.Register(kLoadScript, [](Game& g, const CommandCall& call) {
        // Must come before LoadScript, while the script being left is still the current one.
        g.StoreReadFlags();
        g.LoadScript(call.Text(0), call[1]);
        return 0;
    });
    commands.Register(kSeekEntry, [](Game& g, const CommandCall& call) {
        g.SeekEntry(call[0]);
        return 0;
    });

    WaitTable& waits = game.waits;
    waits.Register(wait::Transition, [](Game& g) { return g.frame.currentTransition == nullptr; });
    waits.Register(wait::Music, MusicWaitEnded);
    // The pause decides its own end from the skip flag and the input.
    waits.Register(wait::Pause, [](Game& g) { return g.pause.Ended(g.frame.skip, g.input); });
}

} // namespace tavolle
