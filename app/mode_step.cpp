// The mode machine's step after the tasks have run: the modes that end on their own, or on the
// player's cancel, move on.

#include "app/game_controller.h"

#include "app/game_script.h"
#include "app/modes.h"
#include "persist/config.h"
#include "transitions/transition.h"

namespace tavolle {
namespace {

// Bit tests on two separate words: the press of the right button, or function B among the inputs
// triggered.
bool Cancelled(const InputState& input) {
    return (input.right & MousePressed) || (input.triggered & InputFunctionB);
}

} // namespace

// ModeStep holds ReturningToTitle and Ending until no task is left in the transition layer.
bool GameController::NoFade() const {
    return tasks_->Layer(kTransitionLayer).empty();
}

void GameController::ModeStep() {
    switch (gameMode) {
    case mode::Auto:
        // While a flush is pending the mode stays, so input that is about to be dropped cannot end
        // it.
        if (!inputState.flushRequest &&
            (Cancelled(inputState) || (actions_ & ActionBitAuto) != 0)) {
            previousMode = mode::Normal;
            gameMode = mode::Normal;
        }
        break;
    case mode::Skip: {
        // With skipReadOnly set, having no script counts as unread and ends the skip.
        const bool unread = config.skipReadOnly && !(script_ && script_->IsCurrentSceneRead());
        if (!inputState.flushRequest &&
            (Cancelled(inputState) || (waitState & (wait::Map | wait::Choice)) != 0 || unread)) {
            previousMode = mode::Normal;
            gameMode = mode::Normal;
        }
        break;
    }
    case mode::ReturningToTitle:
        if (NoFade()) {
            // Must come before LoadScript: the reset stores the read flags of the script still
            // loaded, under its name, and LoadScript replaces both.
            ResetGameState();
            LoadScript(kSystemScript, kTitleEntry);
            gameMode = mode::Normal;
            waitState = wait::Run;
        }
        break;
    case mode::Ending:
        if (NoFade()) gameMode = mode::Exiting;
        break;
    case mode::Exiting:
        // The mode stays Exiting, so this case runs again at each step; quitPosted_ keeps the quit
        // to one post.
        if (!channels_->systemVoicePlaying() && !quitPosted_) {
            services_.windows.postQuit();
            quitPosted_ = true;
        }
        break;
    default:
        break;
    }
}

} // namespace tavolle
