#pragma once
// The detail card of a save slot, shown beside the hovered row: its thumbnail, where it was in
// the story, the event, the excerpt and the time of saving, in a frame built like the help
// chip's; an empty slot says so, and during play tells how to save and load with the row.

#include "controls/framed_popup.h"
#include "graphics/rect.h"
#include "graphics/surface.h"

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

class SlotCard final : public controls::FramedPopup {
  public:
    SlotCard(const Game& game, const Animation* frames, const Surface* noData)
        : FramedPopup(frames), game_(game), noData_(noData) {}

    void Create(TaskParam param) override;

    int slot() const { return slot_; }
    Surface& texts() { return textPicture(); }

  private:
    void DrawUnderText(Surface& target, int opacity) override;
    void RenderTexts(const SlotCardRecord& record);

    const Game& game_;
    const Surface* noData_;
    int slot_ = 0;
    Surface thumbnail_;
};

} // namespace tavolle
