#pragma once
// The event sheet's page: a tall chart of the map's destinations, one row a time block, that
// slides in from the left and scrolls inside the band between the bars. Its cells are drawn
// onto a working copy of the page when it opens; the visible band of that copy is kept
// ready-made while the page stands still. Each drawn cell has a control task the dispatch
// hovers; the row of the story's present destination pulses in a white frame.

#include "graphics/surface.h"
#include "screens/sheet/sheet_rules.h"
#include "tasks/task.h"

#include <array>

namespace tavolle {

class Animation;
class Game;

namespace controls {
class ScrollBar;
}

class EventSheet;

// A drawn cell: follows the page, and is hovered on its picture's pixels inside the band.
class SheetCell final : public Task {
  public:
    SheetCell(EventSheet& sheet, int destination, const sheet::CellLook& look)
        : sheet_(sheet), destination_(destination), look_(look) {}
    void Create(TaskParam) override;
    void Update() override;
    bool HitTestOpaque(int px, int py) override;
    int destination() const { return destination_; }
    const sheet::CellLook& look() const { return look_; }

  private:
    EventSheet& sheet_;
    int destination_;
    sheet::CellLook look_;
};

class EventSheet final : public Task {
  public:
    enum State { Hidden = 0, SlidingIn = 1, Shown = 2, SlidingOut = 3 };
    static constexpr int kSlideFrom = -48, kSlideStep = 6;

    explicit EventSheet(Game& game) : game_(game) {}

    void Create(TaskParam) override;
    void Destroy() override;
    void Update() override;
    void Draw() override;
    // A closed sheet draws nothing, frame after frame.
    bool DrawsAsBefore() const override { return drewNothing_ && !open(); }
    // Closes: the page slides out, the cells' controls and the scroll bar go.
    void Action1() override;

    void Open();
    Game& game() { return game_; }
    bool open() const { return state != Hidden; }
    bool shown() const { return state == Shown; }
    int slide() const { return slide_; }
    int position() const;
    int pageHeight() const;
    void ScrollTo(int position);
    // The control of destination d, null when its cell is not drawn.
    SheetCell* cell(int d) const { return cells_[d]; }
    const Animation* buttons() const { return buttons_; }
    // The band as shown is up to date (for tests of the ready-made band).
    bool bandReady() const { return bandValid_; }

  private:
    bool drewNothing_ = false;
    void LoadPictures();
    void DrawCells();
    void RemoveControls();
    void RefreshBand();
    // The on-screen y of the row of the story's present destination, or nothing.
    bool PresentRowY(int& y) const;

    Game& game_;
    bool loaded_ = false;
    Surface page_;    // the page with its mask
    Surface working_; // the page with the cells drawn at the last opening
    Surface band_;    // the visible band of the working copy
    bool bandValid_ = false;
    int bandPosition_ = -1;
    Animation* buttons_ = nullptr;
    int slide_ = kSlideFrom;
    int pulse_ = 0, pulseStep_ = 4;
    std::array<SheetCell*, sheet::kDestinations> cells_{};
    controls::ScrollBar* scrollBar_ = nullptr;
};

} // namespace tavolle
