// The controller's part in an author's session (app/author_session.h): without options none
// of it does anything, and the game starts and runs as a player knows it.

#include "app/game_controller.h"

#include "game/modes.h"
#include "game/play.h"
#include "persist/game_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace tavolle {

void GameController::SetAuthorOptions(const AuthorOptions& options) {
    author_ = options.any() ? std::make_unique<AuthorSession>(options) : nullptr;
}

bool GameController::BeginAuthorSession() {
    unsigned seed = static_cast<unsigned>(std::time(nullptr));
    std::string error;
    if (author_ && !author_->Begin(seed, seed, error)) {
        std::fprintf(stderr, "tavolle: %s\n", error.c_str());
        return false;
    }
    std::srand(seed);
    return true;
}

bool GameController::AddAuthorOverlay() {
    std::string error;
    if (!author_ || author_->AddOverlay(*archives_, error)) return true;
    std::fprintf(stderr, "tavolle: %s\n", error.c_str());
    return false;
}

void GameController::StartFirstScript() {
    if (!author_ || !author_->StartScript(*this, *script_, *archives_))
        LoadScript(kSystemScript, kStartEntry);
}

void GameController::AuthorFrame() {
    if (!author_) return;
    author_->Frame(inputState);
    if (author_->TakeReloadKey(inputState)) {
        const std::string_view name(gameState.scriptName,
                                    ::strnlen(gameState.scriptName, sizeof gameState.scriptName));
        author_->Reload(*this, *script_, *archives_, name);
        waitState = wait::Run; // whatever the old script waited for is gone with it
    }
}

} // namespace tavolle
