#pragma once
// The named points that screens attach their work to: the steps of the frame's update, so
// that the controller's Update stays the plain list of steps in their order, and the moments
// of the play the coordinator goes through, so that each screen does its part of them next
// to its own code. Each point runs its steps in the order they were attached.

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace tavolle {

class Game;

enum class HookPoint : std::size_t {
    // After the screen effects: hover, clicks, cancels and keyboard navigation over the
    // on-screen controls.
    ControlDispatch,
    // Before the script driver: the story text's reveal, completion and dismissal.
    TextAdvance,

    // The scene ends (FadeOutAll, after the fade has started and the sound fades out): the
    // message window, the day window and the standing pictures go.
    SceneEnd,
    // A new play begins (ResetGameState, after the game-state block is cleared).
    NewPlay,
    // The title screen is created (the script's title command, also after an ending): what a
    // story left on the screen goes, although the play is not reset until a new one begins.
    TitleEntered,
    // A click on read text jumps to the ending or the title, before the scene ends.
    ScriptedJump,
    // F4 switched between the window and full screen.
    FullScreenToggled,
    // F1's cover screen came up, and went again: what plays with sound beside the sound
    // channels (a movie) pauses, and goes on.
    CoverShown,
    CoverHidden,
    // A script's transition command is about to capture the screen, the running transition
    // ended and the standing pictures composed: a choice menu's or the map's text goes when
    // no story text shows.
    TransitionStarts,
    // A game is being saved: each screen writes what it shows into the game-state block
    // (the message and its speaker, the backlog) before the block is stored.
    GameSaving,
    // A saved game's block has been taken in (the music, the effect channels and the screen
    // effects restarted, the wait state set): each screen shows again what the block says (the
    // visual and the standing pictures, the message window and its message, the date, the
    // choice menu or the map), before the script is loaded at its place.
    GameLoaded,
    // The automatic save the script asked for (Game::autoSavePending), made by the text
    // advance once the story text waits for the player.
    AutoSave,
    // The windows were hidden (the close-window action, a menu opening) and are shown again:
    // the choice menu and the map fade out with them and come back.
    WindowsHidden,
    WindowsShown,
    // The config menu closed after the text's face, effect, style or colours changed: the
    // message and the name shown are coloured and rendered again.
    TextStyleChanged,
    Count
};

class Hooks {
  public:
    using Step = std::function<void(Game&)>;

    void Attach(HookPoint point, Step step);
    void Run(HookPoint point, Game& game) const;
    // Whether any step is attached to the point.
    bool Attached(HookPoint point) const {
        return !steps_[static_cast<std::size_t>(point)].empty();
    }

  private:
    std::array<std::vector<Step>, static_cast<std::size_t>(HookPoint::Count)> steps_;
};

} // namespace tavolle
