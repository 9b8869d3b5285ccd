#pragma once
// The game controller: the one object that owns the running game. Start creates every device,
// cache, archive set and table the game runs on and loads the start-up script; each frame
// Update turns the player's input into actions, runs the screen effects and the script, updates
// the tasks and moves the mode machine on, and Draw composes the screen; deleting the
// controller saves the window position, the configuration and the read flags and releases
// everything in reverse.
//
// It is also what the lower layers see of the game: the task manager's screen effects, the
// transitions' and the glyphs' host and the sound channels' host.

#include "app/actions.h"
#include "app/controller.h"
#include "app/main_window.h"
#include "app/screen_motion.h"
#include "graphics/animation_cache.h"
#include "graphics/screen_surface.h"
#include "input/input_manager.h"
#include "platform/audio_output.h"
#include "resources/archive_plan.h"
#include "script/read_flags.h"
#include "sound/channels/sound_channels.h"
#include "sound/sound_cache.h"
#include "sound/sound_device.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"
#include "text/glyph_sprite.h"
#include "transitions/transition.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavolle {

class GameScript;

// The system animations start-up loads, by their number in this table.
struct SystemAnimationFile {
    std::string_view name;
    std::string_view mask; // empty: none
    bool transparent;
};
inline constexpr std::array<SystemAnimationFile, 17> kSystemAnimations = {{
    {"SaveMenuNo.ani", "", false},
    {"ScrollBar.ani", "ScrollBar-msk.fil", false},
    {"CheckButton.ani", "CheckButton-msk.fil", true},
    {"RadioButton.ani", "RadioButton-msk.fil", true},
    {"ConfigMenuButton.ani", "", true},
    {"LockButton.ani", "LockButton-msk.fil", true},
    {"ModeIcon.ani", "ModeIcon-msk.fil", true},
    {"MessageWindow.ani", "MessageWindow-msk.fil", false},
    {"NameWindow.ani", "NameWindow-msk.fil", true},
    {"NewIcon.ani", "", true},
    {"TitleBar.ani", "TitleBar-msk.fil", true},
    {"Slider.ani", "Slider-msk.fil", true},
    {"BackLog.ani", "BackLog-msk.fil", false},
    {"MessageIcon.ani", "", true},
    {"HelpChip.ani", "HelpChip-msk.fil", false},
    {"DayWindow.ani", "DayWindow-msk.fil", false},
    {"TitleSnow.ani", "TitleSnow-msk.fil", false},
}};

// The start-up script, and the entry points it is started at.
inline constexpr std::string_view kSystemScript = "System.bin";
inline constexpr int kStartEntry = 0;
inline constexpr int kTitleEntry = 1;

class GameController final : public Controller,
                             public ScreenEffects,
                             public TransitionHost,
                             public GlyphHost,
                             public SoundChannelsHost {
  public:
    // Opens the sound output the game plays through; null: the game runs silent.
    using AudioOpener = std::function<std::unique_ptr<platform::AudioOutput>()>;

    explicit GameController(platform::Services services,
                            AudioOpener openAudio = platform::openHostAudioOutput);
    // Shutdown: safe after a start that failed at any step.
    ~GameController() override;

    // What the shell calls.
    bool Start() override;
    void Update() override;
    void Draw() override;
    bool IsMoviePlaying() const override { return false; }
    void PauseMusic() override;
    void ResumeMusic() override;
    bool IsBossScreenShown() const override { return bossShown_; }
    void WindowActivated(bool active) override;

    // The operations of the game that the script, the screens and the mode machine use.
    // The script `name` of the main set at `entry`, with its read flags; the name and entry
    // are remembered as the current script's. A script that does not load leaves the machine
    // empty (the game waits for nothing); the caller goes on either way.
    void LoadScript(std::string_view name, int entry);
    // Sends the current script to an entry point, remembered like LoadScript's.
    void SeekEntry(int entry);
    // Records the current script's read flags in "Save\Script.dat".
    void StoreReadFlags();
    // A new play: the read flags stored, the game-state block and the screen effects cleared.
    void ResetGameState();
    // Ends the scene: the information line closes, the screen fades to black and the music
    // and the sound effects fade out over `duration` hundredths of a second.
    void FadeOutAll(int duration);
    // The script driver: ends the wait that is over and runs the script until it waits again.
    void RunScript();

    // State for the script commands, the screens and tests.
    ScreenMotion& motion() { return motion_; }
    const ScreenMotion& motion() const { return motion_; }
    std::uint32_t actions() const { return actions_; }
    bool skipFlag() const { return skip_; }
    bool pointerMoved() const { return pointer_.moved(); }
    bool barsEnabled() const { return barsEnabled_; }
    void SetBarsEnabled(bool enabled) { barsEnabled_ = enabled; }
    // Makes the script wait for a timed pause (wait::Pause) of `frames` frames (0 or less: until
    // clicked) of a kind: 0 a click ends it early, 1 it is not clickable, 2 neither clicks nor
    // skipping end it.
    void StartPause(int frames, int kind);
    // The music position a wait::Music waits for; 0 or less: the voice's end.
    int musicWaitPosition() const { return musicWaitPosition_; }
    void SetMusicWaitPosition(int milliseconds) { musicWaitPosition_ = milliseconds; }
    unsigned changeFlags() const { return changeFlags_; }

    const ArchiveSets& archives() const { return *archives_; }
    SoundChannels& channels() { return *channels_; }
    GameScript* script() { return script_.get(); }
    const std::array<Animation*, 17>& systemAnimations() const { return systemAnimations_; }
    // The text faces the configuration page offers (GBK).
    const std::vector<std::string>& fontFaces() const { return fontFaces_; }

    // ScreenEffects and TransitionHost.
    const Task* ExclusiveOwner() const override { return nullptr; }
    Task* CurrentTransition() const override { return currentTransition_; }
    std::optional<Pixel> BackgroundOverride() const override;
    PostEffectValues PostEffects() const override;
    void MarkWholeScreenChanged() override { changeFlags_ |= kWholeScreenChanged; }
    void ClearSceneShake() override;
    void Forget(const Task* task) override;
    bool SkipMode() const override { return skip_; }
    bool AutoSkip() const override { return false; }
    void SetCurrentTransition(Task* transition) override { currentTransition_ = transition; }
    bool BackgroundOverridden() const override { return BackgroundOverride().has_value(); }
    void SetBackgroundOverride(std::optional<Pixel> colour) override;
    int Brightness() const override;
    void SetBrightness(int percent) override;
    bool HasBackgroundTask() const override { return false; }
    void RecomposeStandingPictures() override {}
    Step SceneShake() const override { return {motion_.offsets.sceneX, motion_.offsets.sceneY}; }
    const ArchiveSet* Pictures() const override { return archives_ ? &archives_->main : nullptr; }

    // GlyphHost.
    int TextShakeX() const override { return motion_.offsets.textX; }
    int TextShakeY() const override { return motion_.offsets.textY; }
    int StandingPictureState(int) const override { return -1; }
    void MarkChanged(unsigned bits) override { changeFlags_ |= bits; }

    // SoundChannelsHost.
    bool skipping() const override { return skip_; }
    bool waitingForEffect() const override;
    void endEffectWait() override;
    void musicStarted() override {}

  private:
    // Start's steps that can fail; each shows its message and returns false.
    bool OpenWindow();
    bool OpenDevices();
    void ShowLoadingPicture();
    bool LoadTables();
    bool LoadSystemAnimations();
    bool LoadSystemSounds();
    bool LoadGaiji();
    void CollectFontFaces();
    void Shutdown();
    // A start-up failure's message box, with no caption.
    void Fail(std::string_view gbkText, bool ownedByWindow, bool errorIcon);

    // Update's steps.
    void FunctionKeys();
    void ToggleBossScreen();
    void TakeScreenshot();
    void ScriptedJumps();
    void UpdateSkipFlag();
    void StepScreenEffects();
    void ModeStep();
    bool WaitEnded(std::uint32_t wait);
    bool PauseEnded();
    // No transition is left: the fade a mode waits for is over.
    bool NoFade() const;

    platform::Services services_;
    AudioOpener openAudio_;
    bool configLoaded_ = false;

    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<ArchiveSets> archives_;
    std::unique_ptr<InputManager> input_;
    std::unique_ptr<ScreenSurface> screen_;
    std::unique_ptr<SoundDevice> soundDevice_;
    std::unique_ptr<AnimationCache> animations_;
    std::unique_ptr<SoundCache> soundCache_;
    std::unique_ptr<TaskManager> tasks_;
    std::unique_ptr<SoundChannels> channels_;
    std::array<Animation*, 17> systemAnimations_{};
    std::vector<std::string> fontFaces_;
    ReadFlagStore readFlags_;
    std::unique_ptr<GameScript> script_;
    bool started_ = false;

    // The frame's state.
    std::uint32_t actions_ = 0;
    bool skip_ = false;
    ModifierHold modifiers_;
    PointerActivity pointer_;
    ScreenMotion motion_;
    unsigned changeFlags_ = 0;
    Task* currentTransition_ = nullptr;
    bool barsEnabled_ = false;

    // The script's timed waits.
    int pauseFrames_ = 0;
    int pauseKind_ = 0;
    int musicWaitPosition_ = 0;

    bool quitPosted_ = false;

    // The cover screen F1 shows in place of the game.
    bool bossShown_ = false;
    Surface bossPicture_;
    int blink_ = 0;
};

} // namespace tavolle
