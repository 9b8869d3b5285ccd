#pragma once
// One message of the backlog in its box: the darkened scene cut to a rounded box, the text,
// the speaker's face and, for a message with a voice, the pulsing voice mark. Boxes fade in
// when the backlog opens and out when it closes, and glow while selected.

#include "graphics/surface.h"
#include "tasks/task.h"

#include <string>

namespace tavolle {

class Animation;
class Game;
class TextBlock;
struct BacklogEntry;

namespace backlog {

inline constexpr int kBoxLayer = 3;

struct BacklogBoxRecord {
    Game* game = nullptr;
    int index = 0;  // 0 the newest
    int bottom = 0; // the box ends here (its top follows from its height)
    const BacklogEntry* entry = nullptr;
    const Surface* panel = nullptr; // the darkened scene the boxes are cut from
    const Animation* sheet = nullptr;
};

class BacklogBox final : public Task {
  public:
    static constexpr int Opening = 0, Shown = 1, Closing = 2;
    static constexpr int kGlowTop = 128;

    void Create(TaskParam param) override; // a BacklogBoxRecord*
    void Update() override;
    void Draw() override;
    void Action1() override; // fade out, then the box removes itself
    void Action4() override; // highlight
    void Action5() override; // highlight off
    void Kill() override;

    void MoveBy(int dy);
    bool Contains(int px, int py) const;
    // Plays the message's voice again; false when it has none.
    bool ReplayVoice();

    int index() const { return index_; }
    int height() const { return height_; }
    int topAtCreation() const { return topAtCreation_; }
    bool hasVoice() const { return hasVoice_; }
    bool hasFace() const { return !face_.empty(); }
    bool highlighted() const { return highlighted_; }
    int glow() const { return glow_; }
    const TextBlock* text() const;

  private:
    void DrawPanel(Surface& target, int opacity) const;

    const Surface* panel_ = nullptr;
    const Animation* sheet_ = nullptr;
    Task* text_ = nullptr;
    Surface face_;
    int index_ = 0;
    int height_ = 0;
    int topAtCreation_ = 0;
    bool hasVoice_ = false;
    bool highlighted_ = false;
    int glow_ = 0;
    int markTick_ = 0;
};

} // namespace backlog
} // namespace tavolle
