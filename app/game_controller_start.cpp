// Start: everything the game runs on, in a fixed order. A step that fails has told the player
// why in a message box (no caption) and ends the start; Shutdown releases what exists.

#include "app/game_controller.h"

#include "app/screen_list.h"
#include "app/screen_output.h"
#include "game/command_table.h"
#include "game/modes.h"
#include "game/play.h"
#include "graphics/sine_table.h"
#include "graphics/surface_load.h"
#include "persist/config_file.h"
#include "persist/slot_headers.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/gbk.h"
#include "resources/data_tables.h"
#include "text/gaiji.h"
#include "transitions/ripple.h"

#include <cstdlib>
#include <ctime>

namespace tavolle {
namespace {

constexpr std::string_view kLoadingPicture = "Loading.bmp";
// Face names the configuration page offers are at most this long, and not the vertical
// variants, whose names start with '@'.
constexpr std::size_t kFaceNameLimit = 30;

// "<what>(<name>)初始化失败", the form of the loading steps' messages.
std::string StepFailure(std::string_view gbkWhat, std::string_view name) {
    return std::string(gbkWhat) + "(" + std::string(name) + ")" + platform::gbk("初始化失败");
}

} // namespace

bool GameController::Start() {
    // Shakes take their random offsets from the C library's generator (a replayed play
    // seeds it as its record says).
    if (!BeginAuthorSession()) return false;
    gameMode = previousMode = mode::Normal;
    (void)platform::makeDirectory("Save\\"); // a failure shows as its files fail to write
    // A missing or damaged configuration is replaced by the defaults at once, before the
    // window opens, so that the next run finds a sound file.
    if (!LoadConfig()) configSaveFailed_ = !SaveConfig();
    configLoaded_ = true;
    if (!OpenWindow()) return false;

    archives_ = std::make_unique<ArchiveSets>();
    if (!AddAuthorOverlay()) return false;
    if (const std::optional<LoadFailure> failure = loadArchiveSets(*archives_)) {
        Fail(failure->message, true, true);
        return false;
    }
    if (!OpenDevices()) return false;
    animations_ = std::make_unique<AnimationCache>();
    animationCache = animations_.get();
    surfaceCache = &animations_->surfaces();
    soundCache_ = std::make_unique<SoundCache>();
    tasks_ = std::make_unique<TaskManager>(screenHost_);
    transitionHost = &screenHost_;
    glyphHost = &textHost_;
    game_.archives = archives_.get();
    game_.animations = animations_.get();
    game_.sounds = soundCache_.get();
    game_.tasks = tasks_.get();
    game_.window = window_->native();
    game_.clock = &services_.clock;
    currentTarget = screen_.get();

    window_->Show(true);
    if (config.fullScreen) {
        config.fullScreen = 0; // the switch sets it again
        ToggleFullScreen();
    }
    ShowLoadingPicture();

    if (!LoadTables() || !LoadSystemAnimations() || !LoadSystemSounds() || !LoadGaiji())
        return false;
    ResetGameState();
    ReadSlotHeaders();
    RegisterScreens(game_);
    script_ = std::make_unique<GameScript>(game_);
    game_.script = script_.get();
    StartFirstScript(); // without it the machine stays empty
    waitState = wait::Run;
    CollectFontFaces();
    started_ = true;
    // The defaults written before the window opened could not be saved: said now that the
    // information line can show it.
    if (configSaveFailed_) game_.ShowInfo(platform::gbk("设定保存失败"), true);
    return true;
}

void GameController::Fail(std::string_view gbkText, bool ownedByWindow, bool errorIcon) {
    platform::NativeWindow* owner = ownedByWindow && window_ ? window_->native() : nullptr;
    services_.messageBoxes.show(owner, gbkText, std::nullopt, platform::MessageBoxButtons::Ok,
                                errorIcon ? platform::MessageBoxIcon::Error
                                          : platform::MessageBoxIcon::None);
}

bool GameController::OpenWindow() {
    window_ = std::make_unique<MainWindow>(services_);
    if (!window_->Create()) return false; // nothing to say it with
    mainWindow = window_.get();
    // The saved place, when the whole window fits on the screen there; else it stays centred.
    const platform::Area screen = window_->native()->screenArea();
    // In 64 bits: the place comes from the file and may be anything.
    const std::int64_t x = config.windowX, y = config.windowY;
    if (!config.fullScreen && x >= screen.x && y >= screen.y &&
        x + kScreenWidth < std::int64_t{screen.x} + screen.width &&
        y + kScreenHeight < std::int64_t{screen.y} + screen.height)
        window_->MoveTo(config.windowX, config.windowY);
    return true;
}

bool GameController::OpenDevices() {
    input_ = std::make_unique<InputManager>();
    if (!input_->init(services_.input.open(0, window_->PointerMapping()), config.keyboardMap,
                      config.buttonMap)) {
        Fail(platform::gbk("输入设备初始化失败"), true, true);
        return false;
    }
    inputManager = input_.get();

    screen_ = std::make_unique<ScreenSurface>();
    if (!screen_->Init(window_->handle(), false, kScreenWidth, kScreenHeight)) {
        Fail(platform::gbk("DIBDraw初始化失败"), true, true);
        return false;
    }
    backBuffer = screen_.get();

    soundDevice_ = std::make_unique<SoundDevice>();
    if (!soundDevice_->init(openAudio_ ? openAudio_() : nullptr, config.keepSoundInactive != 0,
                            services_.clock)) {
        Fail(platform::gbk("DirectSound初始化失败"), true, true);
        return false;
    }
    return true;
}

// The loading picture in the bottom right corner of a black screen, shown while the slow
// steps run.
void GameController::ShowLoadingPicture() {
    screen_->Clear();
    if (Surface* picture = surfaceCache->Get(archives_->main, kLoadingPicture, false)) {
        picture->BlitAll(*screen_, kScreenWidth - picture->width(),
                         kScreenHeight - picture->height());
        surfaceCache->Release(picture);
    }
    PresentScreen();
}

bool GameController::LoadTables() {
    if (const std::optional<LoadFailure> failure = loadDataTables(archives_->main)) {
        Fail(failure->message, false, false);
        return false;
    }
    // Built now, so that no frame waits for them.
    sineTable();
    cosineTable();
    RippleTables::Get();
    return true;
}

bool GameController::LoadSystemAnimations() {
    for (std::size_t i = 0; i < kSystemAnimations.size(); ++i) {
        const SystemAnimationFile& file = kSystemAnimations[i];
        Animation* animation = animations_->Get(archives_->main, file.name, file.transparent);
        if (!animation) {
            Fail(StepFailure(platform::gbk("动画"), file.name), false, false);
            return false;
        }
        systemAnimations_[i] = animation;
        game_.systemAnimations = systemAnimations_;
        // The cache hands sheets out for drawing only; their masks are merged into them once,
        // here, before anything draws them.
        Surface* sheet = const_cast<Surface*>(animation->sheet());
        if (!file.mask.empty() &&
            !LoadMask(*sheet, archives_->main, file.mask, false, false, false)) {
            Fail(StepFailure(platform::gbk("马赛克文件"), file.mask), false, false);
            return false;
        }
    }
    return true;
}

bool GameController::LoadSystemSounds() {
    channels_ = std::make_unique<SoundChannels>(archives_->main, archives_->voice, soundHost_);
    game_.channels = channels_.get();
    if (const std::optional<LoadFailure> failure = channels_->loadSystemEffects(*soundCache_)) {
        Fail(failure->message, true, false);
        return false;
    }
    return true;
}

bool GameController::LoadGaiji() {
    std::string failed;
    if (!gaijiGlyphs.Load(archives_->main, &failed)) {
        Fail(StepFailure(platform::gbk(kGaijiMessage), failed), true, false);
        return false;
    }
    return true;
}

// The faces the configuration page offers: fixed-pitch outline faces of the character set the
// game's texts were first written for.
void GameController::CollectFontFaces() {
    for (const platform::FontFamily& family : platform::fontService().families()) {
        if (family.supports(platform::kCharsetShiftJis) && family.fixedPitch && family.outline &&
            family.name.size() < kFaceNameLimit && !family.name.empty() &&
            family.name.front() != '@')
            fontFaces_.push_back(family.name);
    }
}

} // namespace tavolle
