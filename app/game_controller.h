#pragma once
// The game controller: the coordinator of the running game. Start creates every device, cache,
// archive set and table the game runs on, registers the screens into the game's context and
// loads the start-up script; each frame Update runs the steps of the frame in their order
// (function keys, input to actions, the skip flag, the screen effects, the screens' frame
// points, the script, the tasks, the current mode's step), and Draw composes the screen;
// deleting the controller saves the window position, the configuration and the read flags and
// releases everything in reverse.
//
// What screens and commands do lives with them (screens/, game/), reached through the
// context's tables; the lower layers see the game through the small hosts of game_hosts.h.

#include "app/actions.h"
#include "app/author_session.h"
#include "app/controller.h"
#include "app/game_hosts.h"
#include "app/main_window.h"
#include "game/command_table.h"
#include "game/game.h"
#include "game/system_animations.h"
#include "graphics/animation_cache.h"
#include "graphics/screen_surface.h"
#include "input/input_manager.h"
#include "platform/audio_output.h"
#include "resources/archive_plan.h"
#include "script/read_flags.h"
#include "sound/channels/sound_channels.h"
#include "sound/sound_cache.h"
#include "sound/sound_device.h"
#include "tasks/task_manager.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavolle {

class GameController final : public Controller, private GameOperations {
  public:
    // Opens the sound output the game plays through; null: the game runs silent.
    using AudioOpener = std::function<std::unique_ptr<platform::AudioOutput>()>;

    explicit GameController(platform::Services services,
                            AudioOpener openAudio = platform::openHostAudioOutput);
    // Shutdown: safe after a start that failed at any step.
    ~GameController() override;

    // The options an author started the game with; before Start. Without them the game is
    // as a player knows it.
    void SetAuthorOptions(const AuthorOptions& options);

    // What the shell calls.
    bool Start() override;
    void Update() override;
    void Draw() override;
    bool IsMoviePlaying() const override { return game_.frame.exclusiveOwner != nullptr; }
    void PauseMusic() override;
    void ResumeMusic() override;
    bool IsBossScreenShown() const override { return bossShown_; }
    void WindowActivated(bool active) override;

    // The game's context, as the screens see it.
    Game& game() { return game_; }
    const Game& game() const { return game_; }
    // What the task manager and the transitions see of the screen.
    const ScreenHost& screenHost() const { return screenHost_; }

    // The operations on the play (GameOperations), for the screens through the context and
    // for tests.
    void LoadScript(std::string_view name, int entry) override;
    void SeekEntry(int entry) override;
    void StoreReadFlags() override;
    void ResetGameState() override;
    void FadeOutAll(int duration) override;
    bool IsCurrentSceneRead() const override;

    // State for tests.
    const ScreenMotion& motion() const { return game_.motion; }
    std::uint32_t actions() const { return game_.frame.actions; }
    bool skipFlag() const { return game_.frame.skip; }
    bool pointerMoved() const { return pointer_.moved(); }
    GameScript* script() { return script_.get(); }
    const std::array<Animation*, 17>& systemAnimations() const { return systemAnimations_; }
    // The text faces the configuration page offers (GBK).
    const std::vector<std::string>& fontFaces() const { return fontFaces_; }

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

    void Quit() override;

    // The author's session (app/game_controller_author.cpp): its start and its frame.
    [[nodiscard]] bool BeginAuthorSession();
    [[nodiscard]] bool AddAuthorOverlay();
    void StartFirstScript();
    void AuthorFrame();

    // Update's steps.
    void FunctionKeys();
    void ToggleBossScreen();
    void TakeScreenshot();
    void ScriptedJumps();
    void UpdateSkipFlag();
    void StepScreenEffects();
    // The script driver: ends the wait that is over and runs the script until it waits again.
    void RunScript();

    platform::Services services_;
    AudioOpener openAudio_;
    bool configLoaded_ = false;

    // The context and the lower layers' views of it come first and go last.
    Game game_{*this};
    ScreenHost screenHost_{game_};
    TextHost textHost_{game_};
    SoundHost soundHost_{game_};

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
    std::unique_ptr<AuthorSession> author_; // null: started without options
    bool started_ = false;

    // The frame's input state of the controller's own.
    ModifierHold modifiers_;
    PointerActivity pointer_;

    bool quitPosted_ = false;
    // A configuration that could not be written at start-up, told once the game runs.
    bool configSaveFailed_ = false;

    // The cover screen F1 shows in place of the game.
    bool bossShown_ = false;
    Surface bossPicture_;
    int blink_ = 0;
};

} // namespace tavolle
