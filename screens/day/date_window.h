#pragma once
// The date at the top left of the screen while the story shows it: a plate with the month,
// the day and the weekday, read from the game state each frame, so that a change of the date
// shows at once. It fades in, hides and shows again with the windows, and fades out when
// removed.

#include "tasks/task.h"

namespace tavolle {

class Animation;
struct GameState;

class DateWindow final : public Task {
  public:
    static constexpr int kLayer = 5;
    static constexpr int kLeft = 8, kTop = 8;
    static constexpr int kFadeStep = 16;
    // The plate's motions in DayWindow.ani.
    enum Motion : int { kPlate = 0, kDigits = 1, kWeekdays = 2, kSigns = 3 };

    // `window` is the system animation (not owned); the date is read from `state`.
    DateWindow(const Animation* window, const GameState& state);

    void Create(TaskParam param) override;
    void Update() override;
    void Draw() override;
    // Closes: fades out, then removes itself.
    void Action1() override;
    // Shows again after Action3.
    void Action2() override;
    // Hides: fades out and stays.
    void Action3() override;

    bool closing() const { return state == kClosing; }

  private:
    enum : int { kShown = 1, kAppearing = 2, kHiding = 3, kHidden = 4, kClosing = 5 };
    const Animation* window_;
    const GameState& date_;
};

} // namespace tavolle
