#pragma once
// The game as screens and script commands see it: the one narrow context they meet the game
// through. It holds the process-wide words (mode, previous mode, wait state), the
// configuration, the game-state block, the input and the content tables by reference; the
// subsystems start-up created; the frame's own state; the tables that screens register their
// modes, commands, waits and frame steps into; and the operations on the play that only the
// coordinator can carry out (loading scripts, a new play, the end of a scene).
//
// A screen's test builds a Game over a GameOperations double and sets only the subsystems the
// screen uses; everything else stays null.

#include "game/command_table.h"
#include "game/hooks.h"
#include "game/mode_table.h"
#include "game/pause_wait.h"
#include "game/screen_motion.h"
#include "game/wait_table.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace tavolle::platform {
class Clock;
}

namespace tavolle {

struct ArchiveSets;
struct ConfigRecord;
struct DataTables;
struct GameState;
struct InputState;
class Animation;
class InputManager;
class AnimationCache;
class ScriptVM;
class SoundCache;
class SoundChannels;
class Task;
class TaskManager;
namespace platform {
class NativeWindow;
}

// What the coordinator does on the screens' and commands' behalf.
class GameOperations {
  public:
    virtual ~GameOperations() = default;
    // The script `name` of the main set at `entry`, with its read flags; the name and entry
    // are remembered as the current script's. A script that does not load leaves the machine
    // empty and is reported on standard error; the caller goes on either way.
    virtual void LoadScript(std::string_view name, int entry) = 0;
    // Sends the current script to an entry point, remembered like LoadScript's.
    virtual void SeekEntry(int entry) = 0;
    // Records the current script's read flags in "Save\Script.dat".
    virtual void StoreReadFlags() = 0;
    // A new play: the read flags stored, the game-state block and the screen effects cleared.
    virtual void ResetGameState() = 0;
    // Ends the scene: the information line closes, the screen fades to black and the music
    // and the sound effects fade out over `duration` hundredths of a second.
    virtual void FadeOutAll(int duration) = 0;
    // Whether the scene the script is in was read in an earlier play.
    virtual bool IsCurrentSceneRead() const = 0;
    // Ends the program once this frame is over.
    virtual void Quit() = 0;
};

// The frame's state that the controller computes and the screens read.
struct FrameState {
    std::uint32_t actions = 0; // the action word (ActionBit*)
    bool skip = false;         // the skip flag: animations are cut short
    unsigned changeFlags = 0;  // what changed on screen this frame
    Task* currentTransition = nullptr;
    // A task that has taken over the whole screen (movie playback): nothing else is drawn,
    // and the game counts as playing a movie. Dropped when the task manager deletes it.
    Task* exclusiveOwner = nullptr;
    int musicWaitPosition = 0; // wait::Music's target in ms; 0 or less: the voice's end
    // The player is using the pointer (it moved, a button is down or the wheel turned, and no
    // key was pressed since): the pointer, not the keyboard, decides what is hovered.
    bool pointerMoved = false;
};

// What the scene's screens answer the lower layers (the glyphs, the transitions, the sound
// channels) through the game's hosts. Each is set by the screen that owns the answer; unset,
// the answer is the one of a scene without that screen.
struct SceneAnswers {
    std::function<int(int slot)> standingPictureState; // unset: -1, every slot empty
    std::function<bool()> hasBackgroundTask;           // unset: false
    std::function<void()> recomposeStandingPictures;   // unset: nothing to recompose
    std::function<void()> musicStarted;                // unset: no music title shows
    // The speaker's face became the standing-picture record: every standing picture of that
    // character showing another record changes to it. Unset: no standing pictures to change.
    std::function<void(int record)> switchExpression;
    // Whether the scene's visual hides the face beside the message (unset: it never does).
    std::function<bool()> faceHidden;
    // Whether the message window is on screen (unset: it never is); the choice menu stands
    // higher over it.
    std::function<bool()> messageWindowShown;
    // The visual of a number shown plainly (no effect, full brightness), as the extra mode's
    // picture viewer shows it, and the visual removed again. Unset: nothing shows.
    std::function<void(int visual)> showVisual;
    std::function<void()> removeVisual;
};

// What the title screen and the screens it opens (the load menu, the configuration, the
// extra mode) tell each other. The title screen sets its answers at registration; unset,
// there is no title screen.
struct TitleLinks {
    std::function<bool()> present; // the title screen exists
    std::function<void()> reshow;  // back from a screen the title screen opened
    int chosenReplayScene = -1;    // the scene the extra mode's replay list chose, -1 none
    // A scene of the replay list plays (the title screen exists and a scene was chosen).
    bool ReplayRunning() const { return chosenReplayScene >= 0 && present && present(); }
};

class Game {
  public:
    explicit Game(GameOperations& operations);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The process-wide words and records.
    std::uint32_t& mode;
    std::uint32_t& previousMode;
    std::uint32_t& wait;
    ConfigRecord& config;
    GameState& state;
    InputState& input;
    DataTables& tables;

    // The subsystems, set by start-up once they exist (null before, and in tests that do not
    // need them).
    platform::Clock* clock = nullptr; // the host's time, its local time too
    const ArchiveSets* archives = nullptr;
    TaskManager* tasks = nullptr;
    SoundChannels* channels = nullptr;
    AnimationCache* animations = nullptr;
    SoundCache* sounds = nullptr;
    ScriptVM* script = nullptr;
    std::span<Animation* const> systemAnimations; // by the numbers of system_animations.h
    platform::NativeWindow* window = nullptr;     // the game's window

    // What the settings need of the coordinator: the display switch (it flips config.fullScreen
    // itself), the pointer's type, the input devices the key assignment re-maps, and the font
    // faces offered (collected at the end of start-up).
    std::function<void()> toggleFullScreen;
    std::function<void(int type)> setPointerType;
    InputManager* inputDevices = nullptr;
    const std::vector<std::string>* fontFaces = nullptr;
    FrameState frame;
    ScreenMotion motion;
    PauseWait pause;
    // The script asked for an automatic save; it is made at the next message wait (the
    // HookPoint::AutoSave steps) and forgotten by a new play.
    bool autoSavePending = false;
    SceneAnswers scene;
    TitleLinks title;

    // Where screens plug in.
    ModeTable modes;
    CommandTable commands;
    WaitTable waits;
    Hooks hooks;

    // The coordinator's operations (GameOperations).
    void LoadScript(std::string_view name, int entry) { operations_.LoadScript(name, entry); }
    void SeekEntry(int entry) { operations_.SeekEntry(entry); }
    void StoreReadFlags() { operations_.StoreReadFlags(); }
    void ResetGameState() { operations_.ResetGameState(); }
    void FadeOutAll(int duration) { operations_.FadeOutAll(duration); }
    bool IsCurrentSceneRead() const { return operations_.IsCurrentSceneRead(); }
    void Quit() { operations_.Quit(); }

    // Makes the script wait for a timed pause of `frames` frames of a PauseWait kind.
    void StartPause(int frames, int kind);
    // The information line (GBK text); red for errors.
    void ShowInfo(std::string_view gbkText, bool isError);
    void MarkWholeScreenChanged();
    // Writes the configuration; a failure tells the player on the information line.
    bool SaveConfiguration();

    // State a screen keeps for the whole run, one object per type: created at its
    // registration (a second Keep returns the first) and released by ReleaseScreens at
    // shut-down, after the tasks and the sound channels are gone (their pointers here are
    // null by then) and before the caches, so that a state may release cached pictures.
    template <class T, class... Args> T& Keep(Args&&... args) {
        std::shared_ptr<void>& kept = kept_[std::type_index(typeid(T))];
        if (!kept) kept = std::make_shared<T>(std::forward<Args>(args)...);
        return *static_cast<T*>(kept.get());
    }
    // The state of type T a screen keeps, or null when that screen is not registered.
    template <class T> T* Find() const {
        const auto found = kept_.find(std::type_index(typeid(T)));
        return found == kept_.end() ? nullptr : static_cast<T*>(found->second.get());
    }

    // Shut-down: every registration and every kept state go.
    void ReleaseScreens();

  private:
    GameOperations& operations_;
    std::map<std::type_index, std::shared_ptr<void>> kept_;
};

} // namespace tavolle
