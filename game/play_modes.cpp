// The play modes that end on their own or on the player's cancel: auto and skip, the return
// to the title, and the end of the game.

#include "game/game.h"
#include "game/modes.h"
#include "game/play.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "sound/channels/sound_channels.h"
#include "tasks/task_manager.h"
#include "transitions/transition.h"

namespace tavolle {
namespace {

bool Cancelled(const InputState& input) {
    return (input.right & MousePressed) || (input.triggered & InputFunctionB);
}

// No transition is left: the fade a mode waits for is over.
bool NoFade(const Game& game) {
    return !game.tasks || game.tasks->Layer(kTransitionLayer).empty();
}

void BackToNormalPlay(Game& game) {
    game.previousMode = mode::Normal;
    game.mode = mode::Normal;
}

void StepAuto(Game& game) {
    if (!game.input.flushRequest &&
        (Cancelled(game.input) || (game.frame.actions & ActionBitAuto) != 0))
        BackToNormalPlay(game);
}

void StepSkip(Game& game) {
    const bool unread = game.config.skipReadOnly && !game.IsCurrentSceneRead();
    if (!game.input.flushRequest &&
        (Cancelled(game.input) || (game.wait & (wait::Map | wait::Choice)) != 0 || unread))
        BackToNormalPlay(game);
}

// The message window has gone (or there is none to wait for).
bool NoMessageWindow(Game& game) {
    return !game.waits.Owns(wait::WindowGone) || game.waits.HasEnded(game, wait::WindowGone);
}

void StepReturningToTitle(Game& game) {
    if (!NoFade(game) || !NoMessageWindow(game)) return;
    game.ResetGameState();
    game.LoadScript(kSystemScript, kTitleEntry);
    game.mode = mode::Normal;
    game.wait = wait::Run;
}

void StepEnding(Game& game) {
    if (NoFade(game) && NoMessageWindow(game)) game.mode = mode::Exiting;
}

void StepExiting(Game& game) {
    if (!game.channels || !game.channels->systemVoicePlaying()) game.Quit();
}

} // namespace

void RegisterPlayModes(Game& game) {
    game.modes.Register(mode::Auto, {.step = StepAuto});
    game.modes.Register(mode::Skip, {.step = StepSkip});
    game.modes.Register(mode::ReturningToTitle, {.step = StepReturningToTitle});
    game.modes.Register(mode::Ending, {.step = StepEnding});
    game.modes.Register(mode::Exiting, {.step = StepExiting});
}

} // namespace tavolle
