#pragma once
// The detail card of a save slot, shown beside the hovered row: its thumbnail, where it was in
// the story, the event, the excerpt and the time of saving, in a frame built like the help
// chip's; an empty slot says so, and during play tells how to save and load with the row.

#include "graphics/cel.h"
#include "graphics/rect.h"
#include "graphics/surface.h"
#include "tasks/task.h"

namespace tavolle {

class Animation;
class Game;

// What Create receives (through paramOf).
struct SlotCardRecord {
    int x = 0, y = 0; // the point the card is placed for
    int slot = 0;
    bool menuOpen = false;
    bool pointerMoved = false; // during play: the mouse hint rather than the keys'
};

class SlotCard final : public Task {
  public:
    SlotCard(const Game& game, const Animation* frames, const Surface* noData)
        : game_(game), frames_(frames), noData_(noData) {}

    void Create(TaskParam param) override;
    void Update() override;
    void Draw() override;
    // Close: fade out, then the card removes itself.
    void Action1() override;

    const Rect& box() const { return box_; }
    int slot() const { return slot_; }
    const Surface& texts() const { return texts_; }

    static constexpr int Opening = 0, Shown = 1, Closing = 2;
    static constexpr int kFullLevel = 21, kFirstStep = 6;

  private:
    void BuildFrame();
    void RenderTexts(const SlotCardRecord& record);

    const Game& game_;
    const Animation* frames_;
    const Surface* noData_;
    int slot_ = 0;
    Rect box_;
    Surface frameSurface_;
    Cel frameCel_;
    Surface thumbnail_;
    Surface texts_; // keyed, the card's size
};

} // namespace tavolle
