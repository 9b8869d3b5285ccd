#pragma once
// The music title: when a piece of music starts (and the configuration shows titles), the
// title of slot A's track slides in at the top right with a bobbing symbol before it, and goes
// after 160 frames. Starting music again, or building the backlog's boxes, closes it.

#include "tasks/task.h"

namespace tavolle {

class Game;

class MusicTitle final : public Task {
  public:
    static constexpr int kSlideSteps = 8;
    static constexpr int kDivisor = 36;
    static constexpr int kLifetime = 160;

    void Create(TaskParam param) override; // the Game*
    void Update() override;
    void Action1() override; // the texts fade out and the title goes
    void Kill() override;

    int progress() const { return progress_; }
    int titleX() const;
    int symbolX() const;
    int symbolY() const { return symbolY_; }
    int frames() const { return frames_; }
    bool hasText() const { return title_ != nullptr; }

  private:
    void MakeTexts();

    Game* game_ = nullptr;
    Task* title_ = nullptr;
    Task* symbol_ = nullptr;
    bool made_ = false;
    int baseX_ = 0;
    int symbolY_ = 3;
    int progress_ = 0;
    int stepsLeft_ = kSlideSteps;
    int frames_ = 0;
};

// The music title showing, or null.
MusicTitle* ShownMusicTitle(const Game& game);
// Closes the title showing (its texts fade out).
void CloseMusicTitle(Game& game);
// Music that starts closes the title showing and shows its own.
void RegisterMusicTitle(Game& game);

} // namespace tavolle
