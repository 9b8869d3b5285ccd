// The controller's life: construction, shut-down, and what it answers the lower layers.

#include "app/game_controller.h"

#include "app/game_script.h"
#include "app/modes.h"
#include "persist/config_file.h"
#include "persist/game_state.h"
#include "text/gaiji.h"

namespace tavolle {

std::uint32_t gameMode = mode::Normal;
std::uint32_t previousMode = mode::Normal;
std::uint32_t waitState = wait::Stopped;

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
    if (configLoaded_) SaveConfigOrReport();
    StoreReadFlags();
    if (window_) window_->DestroyWindow();
    gaijiGlyphs.maps = {};
    fontFaces_.clear();
    script_.reset();
    channels_.reset(); // its sound tasks end before the manager deletes them
    glyphHost = nullptr;
    transitionHost = nullptr;
    tasks_.reset();
    soundCache_.reset();
    surfaceCache = nullptr;
    animationCache = nullptr;
    systemAnimations_ = {};
    animations_.reset();
    soundDevice_.reset();
    currentTarget = nullptr;
    backBuffer = nullptr;
    screen_.reset();
    inputManager = nullptr;
    input_.reset();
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

std::optional<Pixel> GameController::BackgroundOverride() const {
    if (!gameState.backgroundOverride) return std::nullopt;
    return static_cast<Pixel>(gameState.backgroundColour);
}

void GameController::SetBackgroundOverride(std::optional<Pixel> colour) {
    gameState.backgroundOverride = colour.has_value();
    gameState.backgroundColour = static_cast<std::int32_t>(colour.value_or(0));
}

int GameController::Brightness() const {
    return gameState.brightness;
}

void GameController::SetBrightness(int percent) {
    gameState.brightness = percent;
}

PostEffectValues GameController::PostEffects() const {
    const Wave& wave = motion_.wave;
    const Zoom& zoom = motion_.zoom;
    return {.waveAmplitude = wave.amplitude,
            .wavePhase = wave.phase,
            .modeFlags = gameMode,
            .zoom = zoom.factor,
            .previousZoom = motion_.previousZoom,
            .zoomCentreX = zoom.x,
            .zoomCentreY = zoom.y,
            .zoomBlur = zoom.blur};
}

void GameController::ClearSceneShake() {
    motion_.offsets.sceneX = 0;
    motion_.offsets.sceneY = 0;
}

void GameController::Forget(const Task* task) {
    if (currentTransition_ == task) currentTransition_ = nullptr;
}

bool GameController::waitingForEffect() const {
    return waitState == wait::Effect;
}

void GameController::endEffectWait() {
    if (waitState == wait::Effect) waitState = wait::Run;
}

} // namespace tavolle
