#pragma once
// The backlog (mode 0x100000): the last 64 messages over a darkened copy of the scene, newest
// at the bottom, scrolled by the wheel, the keys, the joystick and the scroll bar; a click on a
// message with a voice plays it again. Opened by the top bar's button, the wheel or Up; a
// cancel closes it and the windows come back.

#include "graphics/surface.h"
#include "tasks/task.h"

#include <vector>

namespace tavolle {

class Game;

namespace backlog {

class BacklogBox;

class BacklogScreen final : public Task {
  public:
    static constexpr int Opening = 0, Live = 1, Closing = 2;
    static constexpr int kClosingFrames = 16;

    void Create(TaskParam param) override; // the Game*
    void Update() override;
    void Action1() override; // close: the boxes fade, the scroll bar goes, then the screen
    void Kill() override;

    // Selects box `index` (0 the newest) and brings it to the middle of the screen.
    void Select(int index);
    // The list by `delta` positions (clamped), by the wheel (-1 older, +1 newer) and by a page
    // (-1 older, +1 newer), and to a position (a drag of the scroll bar).
    void ScrollTo(int position);
    void Wheel(int direction);
    void Page(int direction);

    int position() const { return position_; }
    int range() const;
    int lastPosition() const;
    int oldestTop() const { return oldestTop_; }
    int selected() const { return selected_; }
    const std::vector<BacklogBox*>& boxes() const { return boxes_; }

  private:
    void BuildPanel();
    void BuildBoxes();
    void Highlight(int index);
    void StepLive();
    void ClickSelected();

    Game* game_ = nullptr;
    Surface panel_;
    std::vector<BacklogBox*> boxes_; // newest first
    Task* bar_ = nullptr;
    int oldestTop_ = 0;
    int position_ = 0;
    int selected_ = -1; // the highlighted box, -1 none
    int keyIndex_ = 0;  // where the keys go on from
    bool voiceAtOpen_ = false;
    int mouseX_ = 0, mouseY_ = 0; // where the pointer was last frame
    int closing_ = 0;
};

} // namespace backlog

// Registers mode 0x100000 and the history's place in the game.
void RegisterBacklogScreen(Game& game);

// The open backlog, or null.
backlog::BacklogScreen* OpenBacklogScreen(const Game& game);

} // namespace tavolle
