// One frame of the game: Update and Draw, and the steps of Update that belong to the
// controller itself (function keys, the cover screen, screenshots, the scripted jumps, the
// skip flag and the screen effects).

#include "app/game_controller.h"

#include "app/screen_output.h"
#include "controls/system_pointer.h"
#include "game/command_table.h"
#include "game/info_line.h"
#include "game/modes.h"
#include "game/play.h"
#include "graphics/image_file.h"
#include "graphics/surface_load.h"
#include "input/scan_codes.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/window_system.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace tavolle {
namespace {

constexpr std::string_view kCoverPicture = "Fake.bmp";
constexpr std::string_view kEncouragement = "Ganbare";
constexpr int kEncouragementLevel = 100;
constexpr int kLastScreenshot = 999;
// The cover screen's caret blinks: shown for 32 of every 64 frames.
constexpr int kBlinkPeriod = 64;
constexpr int kCaretX = 3, kCaretTop = 41, kCaretBottom = 58;
// The fade of a scripted jump.
constexpr int kSceneFade = 50;

} // namespace

void GameController::Update() {
    if (!started_) return;
    AuthorFrame();
    FunctionKeys();
    if (bossShown_) { // nothing of the game moves behind the cover
        blink_ = (blink_ + 1) % kBlinkPeriod;
        input_->takeWheel(); // nor does the wheel turned meanwhile reach it afterwards
        return;
    }
    if (inputState.keyNew(KeyF3)) TakeScreenshot();
    if (inputState.keyNew(KeyF9)) {
        channels_->stopVoice();
        channels_->playVoice(kEncouragement, kEncouragementLevel);
    }
    ScriptedJumps();

    inputState.wheel = author_ ? author_->Wheel(input_->takeWheel()) : input_->takeWheel();
    pointer_.Step(inputState, gameMode == mode::Auto);
    game_.frame.pointerMoved = pointer_.moved();
    modifiers_.Follow(inputState);
    game_.frame.actions = MapActions(inputState, config, modifiers_);
    UpdateSkipFlag();
    StepScreenEffects();
    game_.hooks.Run(HookPoint::ControlDispatch, game_);
    game_.hooks.Run(HookPoint::TextAdvance, game_);

    RunScript();
    tasks_->UpdateAll();
    tasks_->FlushPending();
    tasks_->ReapKilled();
    game_.modes.Step(game_);
}

void GameController::Draw() {
    if (!started_) return;
    if (bossShown_) {
        tasks_->ForgetLastDraw();
        screen_->Clear(); // nothing of the game shows, also without the cover picture
        bossPicture_.BlitAll(*screen_, 0, 0);
        if (blink_ < kBlinkPeriod / 2) screen_->VLine(kCaretX, kCaretTop, kCaretBottom, 0);
    } else if (Task* owner = game_.frame.exclusiveOwner) {
        tasks_->ForgetLastDraw();
        owner->Draw(); // a movie: nothing else shows
    } else if (game_.frame.changeFlags == 0 && currentTarget == screen_.get() &&
               tasks_->LastDrawStands()) {
        // A still screen (the title's menu waiting, say): the back buffer already holds this
        // frame, so it is neither drawn nor compared again.
        screen_->MarkUndrawn();
    } else {
        tasks_->DrawAll();
    }
    game_.frame.changeFlags = 0;
}

// F4 switches between the window and full screen (Alt+F4 is the window's close instead), F1
// shows and hides the cover screen.
void GameController::FunctionKeys() {
    const bool alt = inputState.keyHeld(KeyLeftAlt) || inputState.keyHeld(KeyRightAlt);
    if (inputState.keyNew(KeyF4) && !alt && !IsMoviePlaying()) {
        ToggleFullScreen();
        game_.hooks.Run(HookPoint::FullScreenToggled, game_);
    }
    if (inputState.keyNew(KeyF1)) ToggleBossScreen();
}

// The cover screen: a harmless picture in place of the game, with the sound paused; the
// second press brings the game back as it was.
void GameController::ToggleBossScreen() {
    if (!bossShown_) {
        (void)Load(bossPicture_, archives_->main, kCoverPicture, false); // none: an empty screen
        blink_ = 0;
        channels_->pauseAll();
        bossShown_ = true;
        game_.hooks.Run(HookPoint::CoverShown, game_);
    } else {
        bossPicture_.Free();
        channels_->resumeAll();
        bossShown_ = false;
        game_.hooks.Run(HookPoint::CoverHidden, game_);
    }
    // The desktop's pointer over the cover, as over any other window; the game's own pointer
    // takes over again when the cover goes.
    if (auto* desktop = game_.Find<controls::SystemPointer>()) {
        if (bossShown_)
            desktop->Show();
        else
            desktop->Hide();
    } else {
        window_->native()->showSystemPointer(bossShown_);
    }
    game_.MarkWholeScreenChanged();
}

// The screen as "Screen%03d.bmp", the first number not taken; nothing when all are. The
// screenshots are the player's files: beside the Save folder (platform::playerPath).
void GameController::TakeScreenshot() {
    for (int n = 1; n <= kLastScreenshot; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Screen%03d.bmp", n);
        const std::filesystem::path file = platform::playerPath(name);
        std::error_code error;
        if (std::filesystem::symlink_status(file, error).type() !=
            std::filesystem::file_type::not_found)
            continue;
        ImageFile image;
        if (StoreAs24Bit(*screen_, image) && platform::writeFileAtomicHost(file, image.FileBytes()))
            ShowInfo(name + platform::gbk("保存完成"), false);
        return;
    }
}

// Scenes a script marks as jumpable: on text read before, a click sends the script to the
// ending (variable 21) or to the title (variable 23).
void GameController::ScriptedJumps() {
    int entry = -1;
    if (GameVariable(kEndingJumpVariable) != 0)
        entry = kEndingEntry;
    else if (GameVariable(kTitleJumpVariable) != 0)
        entry = kTitleEntry;
    if (entry < 0 || !script_ || !script_->IsCurrentSceneRead() || !inputState.clicked()) return;
    SeekEntry(entry);
    game_.hooks.Run(HookPoint::ScriptedJump, game_);
    FadeOutAll(kSceneFade);
    waitState = wait::Transition;
}

void GameController::UpdateSkipFlag() {
    bool skip = gameMode == mode::Skip ||
                ((gameMode & mode::kStoryModes) != 0 && (game_.frame.actions & ActionBitSkip) != 0);
    if ((config.skipReadOnly && !IsCurrentSceneRead()) || GameVariable(kEndingJumpVariable) != 0)
        skip = false;
    game_.frame.skip = skip;
}

void GameController::StepScreenEffects() {
    ScreenMotion& motion = game_.motion;
    const bool modeShakes = (gameMode & mode::kScreenEffectModes) != 0;
    const bool shaking = motion.shake.amplitude > 0 && modeShakes;
    motion.offsets = StepShake(motion.shake, modeShakes, [] { return std::rand(); });
    if (shaking) game_.MarkWholeScreenChanged();
    StepWave(motion.wave);
    motion.previousZoom = motion.zoom.factor;
    StepZoom(motion.zoom);
}

} // namespace tavolle
