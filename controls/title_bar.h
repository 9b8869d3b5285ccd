#pragma once
// The bar across the top of a menu screen with the screen's caption (TitleBar.ani motion 0):
// frame 0 the save menu, 1 the load menu, 2 the settings, 3 pictures, 4 music, 5 scenes. It
// slides down from above the screen while it fades in, and slides back up when it closes.

#include "tasks/task.h"

namespace tavolle {
class Animation;
class Game;
} // namespace tavolle

namespace tavolle::controls {

class TitleBar : public Task {
  public:
    // `caption`: the bar's animation; not owned.
    explicit TitleBar(const Animation* caption) : caption_(caption) {}

    // The parameter is the frame shown.
    void Create(TaskParam param) override;
    void Update() override;
    void Draw() override;
    // Close: the bar slides up, then removes itself.
    void Action1() override;

    static constexpr int Opening = 0, Shown = 1, Closing = 2;
    // The eased slide: steps 8, 7, ..., 1 add up to the full level.
    static constexpr int kFirstStep = 8, kFullLevel = 36;
    static constexpr int kHeight = 35;

  private:
    const Animation* caption_;
};

// The bar's y for an easing level 0..kFullLevel: from -35 (above the screen) to 0.
int TitleBarY(int level);

// Creates the bar showing `frame` and adds it; it slides in over the next frames. Null when it
// could not be added.
TitleBar* OpenTitleBar(Game& game, int frame);
// Slides the bar up and removes it when it is out of sight; null does nothing. The caller
// forgets its pointer: the bar deletes itself.
void CloseTitleBar(TitleBar* bar);

} // namespace tavolle::controls
