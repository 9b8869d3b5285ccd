#pragma once
// The ten rows of the save list. They live for the whole run at the right edge of the screen:
// folded behind the save bar during play, where only their 30-pixel number strip shows as the
// bar slides out, and unfolded across the screen while the save or load menu is open. Each
// row shows the slot at the list's position plus its index: its content (the texts of the
// slot's header) is rendered once into a surface of its own and kept, with the row picture,
// in a composite that is what the unfolded row draws.

#include "graphics/surface.h"
#include "tasks/task.h"

namespace tavolle {

class Game;
class NewMark;
struct SlotHeader;

class SlotRow final : public Task {
  public:
    // Row `index` (0..9) of the list.
    SlotRow(Game& game, int index) : game_(game), index_(index) {}

    void Create(TaskParam param) override;
    void Destroy() override;
    void Kill() override;
    void Update() override;
    void Draw() override;
    // A row out of sight draws nothing, frame after frame.
    bool DrawsAsBefore() const override { return drewNothing_ && !Shown(); }
    // Hovered and no longer hovered: the row glows.
    void Action4() override { hovered_ = true; }
    void Action5() override { hovered_ = false; }
    bool HitTestOpaque(int px, int py) override;

    // The menu opens (the row unfolds after `delay` frames; at once when `fast`) and closes.
    void Unfold(int delay, bool fast);
    void Fold();
    // Shows `header` of slot `slot`.
    void Show(int slot, const SlotHeader& header);
    // Takes over the content another row rendered for the slot it now shows.
    void TakeContentOf(SlotRow& other);
    void Rebuild();

    int index() const { return index_; }
    int slot() const { return slot_; }
    int glow() const { return glow_; }
    const Surface& content() const { return content_; }
    const Surface& strip() const { return strip_; }

    static constexpr int Folded = 0, Waiting = 1, Unfolding = 2, Unfolded = 3, Folding = 4;
    static constexpr int kFoldedX = 770, kHiddenX = 800;
    static constexpr int kFullLevel = 78, kFirstStep = 12;

  private:
    bool Shown() const;
    bool drewNothing_ = false;
    int FoldedTarget() const;
    void UpdateNewMark();

    Game& game_;
    int index_;
    int slot_ = -1;
    Surface* picture_ = nullptr; // SaveMenu.bmp with its mask, from the surface cache
    Surface content_;            // the slot's texts, keyed
    Surface strip_;              // the slot's number, light over black
    Surface composite_;          // picture, number and texts together
    bool hovered_ = false;
    int glow_ = 0;
    int delay_ = 0;
    NewMark* newMark_ = nullptr;
};

// The NEW mark beside the row of the newest save: it fades in and bobs up and down.
class NewMark final : public Task {
  public:
    explicit NewMark(const Animation* marks) : marks_(marks) {}
    void Create(TaskParam param) override;
    void Update() override;
    void Draw() override;
    // Where it stands: (x, y) and which mark (0 beside a folded row, 1 on an open one).
    void Place(int px, int py, int variant);
    int bob() const { return bob_; }

  private:
    const Animation* marks_;
    int bob_ = 0, bobStep_ = 1, frames_ = 0;
};

} // namespace tavolle
