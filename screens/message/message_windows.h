#pragma once
// The tasks of the message window: the window itself, the speaker's name window, the face
// beside the text, the rules under the text's lines and the marks (click wait, page wait,
// already read). Each one the message screen keeps a pointer to clears that pointer when the
// task is killed, so the screen never holds a task the manager has deleted.

#include "graphics/surface.h"
#include "tasks/task.h"

#include <functional>

namespace tavolle {

class Animation;

// A task the screen points at: the pointer is cleared when the task goes.
class HeldTask : public Task {
  public:
    void Kill() override {
        if (holder && *holder == this) *holder = nullptr;
        Task::Kill();
    }
    Task** holder = nullptr;
};

// The window states.
namespace window_state {
inline constexpr int Opening = 0;
inline constexpr int Shown = 1;
inline constexpr int Closing = 2; // ends in removal
inline constexpr int Hiding = 3;
inline constexpr int Hidden = 4;
} // namespace window_state

struct WindowRecord {
    Animation* animation = nullptr; // null: the window draws nothing
    int x = 0, y = 0;
    int motion = 0;
    int opacity = 256;      // when shown
    bool immediate = false; // opens and closes without a fade
};

// The message window and the name window: they ease open over 12 frames (the level grows by
// 12, 11, ... 1 to 78) and close or hide the same way back.
class EasedWindow final : public HeldTask {
  public:
    static constexpr int kFullLevel = 78;
    static constexpr int kFirstStep = 12;

    void Create(TaskParam param) override; // a WindowRecord*
    void Update() override;
    void Draw() override;
    void Action1() override; // close: fade out, then gone; a hidden window goes at once
    void Action2() override; // show a hidden window again
    void Action3() override; // hide

    bool immediate = false;
    int opacity = 256;
};

// A held task that fades by a fixed step up to its full level and back: opening ends shown,
// closing removes it, hiding ends hidden and showing again opens it.
class LinearFadeTask : public HeldTask {
  public:
    LinearFadeTask(int full, int step) : full_(full), step_(step) {}
    void Update() override;
    void Action2() override; // show again
    void Action3() override; // hide

  private:
    int full_, step_;
};

// The face beside the message text, from the face archive; fades in and out by 64 a frame.
class FacePortrait final : public LinearFadeTask {
  public:
    FacePortrait();
    void Create(TaskParam param) override; // a Surface* taken over
    void Destroy() override;
    void Draw() override;
    void Action1() override; // fade out and go

    int record = -1; // the standing-picture record it shows
    // Whether the scene's visual hides the face (its effect mode 3); then closing is at once.
    std::function<bool()> hidden;

  private:
    Surface picture_;
};

// The rule under one line of the story text: fades in by 32 a frame to 192 and out again.
class LineRule final : public LinearFadeTask {
  public:
    static constexpr int kLeft = 152;
    static constexpr int kRight = 720;
    LineRule();
    void Create(TaskParam param) override; // the rule's y
    void Draw() override;
    void Action1() override; // fade out and go
};

} // namespace tavolle
