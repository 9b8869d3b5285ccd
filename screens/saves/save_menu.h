#pragma once
// The save and load menu: the ten slot rows unfold across the screen under a title bar, with
// the list's scroll bar at the right and the tabs at the bottom left; the rows show the slots
// from the list position on, and follow it when the wheel, the keys, the scroll bar or a tab
// move it. A click on a row asks to save into or load from its slot (the bars' click actions);
// a load closes the menu. Opened from the play's top bar, or as the load menu from the title.

#include <array>

namespace tavolle {

class Game;
class SlotRow;
class Surface;
class Task;

namespace controls {
class ScrollBar;
class TitleBar;
} // namespace controls

class SaveMenu {
  public:
    explicit SaveMenu(Game& game) : game_(game) {}

    // Start-up: the ten rows, folded at the save bar.
    void CreateRows();
    // The menu opens as the save menu or the load menu (mode 32's opening).
    void Open(bool load);
    // Folds the rows and takes the scroll bar, the title bar, the card and the menu's bars
    // away.
    void Close();
    // The rows show the list position's slots again when it moved (each frame, before the rows
    // move).
    void FollowList();
    // The list moved to `position` (0..99): the scroll bar follows, the rows in the next frame.
    void ScrollTo(int position);
    // The slot's row shows its header again, when the slot is in view.
    void RefreshSlot(int slot);
    // The card of the row control `rowId` (12..21); null when it cannot be shown.
    Task* ShowCard(int rowId, bool pointerMoved);

    bool open() const { return open_; }
    bool loadMenu() const { return load_; }
    bool fromTitle() const { return fromTitle_; }
    bool AllUnfolded() const;
    int shownPosition() const { return shown_; }
    const std::array<SlotRow*, 10>& rows() const { return rows_; }

  private:
    void ShowRows();
    void RecreateCard();

    Game& game_;
    std::array<SlotRow*, 10> rows_{};
    bool open_ = false, load_ = false, fromTitle_ = false;
    int shown_ = 0; // the list position the rows show
    controls::ScrollBar* scrollBar_ = nullptr;
    controls::TitleBar* titleBar_ = nullptr;
    const Surface* noData_ = nullptr;
};

// Registers the menu's modes (32 opening, 64 open) and its tabs' clicks.
void RegisterSaveMenu(Game& game);
SaveMenu* FindSaveMenu(const Game& game);

// Where the save tabs take the list: 1, 25, 50, 75 and the automatic saves.
int SaveTabTarget(int id);

} // namespace tavolle
