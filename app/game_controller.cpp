// The controller's life: construction, shut-down, the shell's sound and window calls, and the
// end of the program.

#include "app/game_controller.h"

#include "game/command_table.h"
#include "persist/config.h"
#include "persist/config_file.h"
#include "text/backlog_history.h"
#include "text/gaiji.h"

#include <cstdio>

namespace tavolle {

GameController::GameController(platform::Services services, AudioOpener openAudio)
    : services_(services), openAudio_(std::move(openAudio)) {}

GameController::~GameController() {
    Shutdown();
}

// Saves what the player would lose, then releases everything in the reverse order of Start.
// Every step looks at what exists, so this is safe after a start that failed anywhere.
void GameController::Shutdown() {
    started_ = false;
    if (tasks_) tasks_->FlushPending(); // pending tasks are filed so that the manager deletes them
    if (window_ && window_->IsAlive()) {
        const platform::Point at = window_->Position();
        config.windowX = at.x;
        config.windowY = at.y;
    }
    // No frame is left to show the information line: a configuration that cannot be written
    // is reported on standard error.
    if (configLoaded_ && !SaveConfig())
        std::fprintf(stderr, "tavolle: the configuration could not be saved\n");
    StoreReadFlags();
    // The backlog's messages end with the play.
    if (auto* history = game_.Find<BacklogHistory>()) history->Clear();
    if (window_) window_->DestroyWindow();
    gaijiGlyphs.maps = {};
    fontFaces_.clear();
    game_.script = nullptr;
    script_.reset();
    game_.channels = nullptr;
    channels_.reset(); // its sound tasks end before the manager deletes them
    glyphHost = nullptr;
    transitionHost = nullptr;
    game_.tasks = nullptr;
    tasks_.reset();
    // The screens' state goes once no task can read it, while the caches it may hold
    // pictures and sounds of still exist.
    game_.ReleaseScreens();
    game_.sounds = nullptr;
    soundCache_.reset();
    surfaceCache = nullptr;
    animationCache = nullptr;
    game_.systemAnimations = {};
    systemAnimations_ = {};
    game_.animations = nullptr;
    animations_.reset();
    soundDevice_.reset();
    currentTarget = nullptr;
    backBuffer = nullptr;
    screen_.reset();
    inputManager = nullptr;
    input_.reset();
    game_.archives = nullptr;
    archives_.reset();
    mainWindow = nullptr;
    window_.reset();
}

void GameController::PauseMusic() {
    if (channels_) channels_->pauseMusic();
}

void GameController::ResumeMusic() {
    if (channels_) channels_->resumeMusic();
}

void GameController::WindowActivated(bool active) {
    if (soundDevice_) soundDevice_->setWindowActive(active);
}

// While the title screen exists (a scene of the replay list plays over it) every scene
// counts as read.
bool GameController::IsCurrentSceneRead() const {
    if (game_.title.present && game_.title.present()) return true;
    return script_ && script_->IsCurrentSceneRead();
}

// The quit message goes out once, however many frames the exit mode lasts.
void GameController::Quit() {
    if (quitPosted_) return;
    services_.windows.postQuit();
    quitPosted_ = true;
}

} // namespace tavolle
