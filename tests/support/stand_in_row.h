#pragma once
// A save-bar row for the end-to-end tests while the rows' own screen (the save and load menu)
// is still to come: a plain plate where the row sits folded at the right edge, put on the
// control board under the row's control id, so that the pointer hovers it and its clicks save
// (left) and load (right) as the row's would.

#include "controls/control_board.h"
#include "controls/control_kinds.h"
#include "game/game.h"
#include "graphics/surface.h"
#include "tasks/task.h"
#include "tasks/task_manager.h"

namespace tavolle::test {

class StandInRow : public Task {
  public:
    // The rows' folded strip: 30 × 50 pixels at x 770, the first at y 35.
    static constexpr int kX = 770, kFirstY = 35, kWidth = 30, kHeight = 50;

    explicit StandInRow(int row) : row_(row), plate_(kWidth, kHeight, false) {
        plate_.Fill(nullptr, 0x406080);
    }
    void Create(TaskParam) override {
        x = kX;
        y = kFirstY + kHeight * row_;
        surface = &plate_;
    }
    void Draw() override {
        if (currentTarget) plate_.BlitAll(*currentTarget, x, y);
    }
    // The middle of the row, where the pointer clicks it.
    static int CentreX() { return kX + kWidth / 2; }
    static int CentreY(int row) { return kFirstY + kHeight * row + kHeight / 2; }

  private:
    int row_;
    Surface plate_;
};

// Stand-in rows 0 .. count - 1 on the game's control board; false without a board.
inline bool PutStandInRows(Game& game, int count) {
    controls::ControlBoard* board = game.Find<controls::ControlBoard>();
    if (!board) return false;
    for (int row = 0; row < count; ++row)
        board->Put(controls::id::FirstRow + row, AddTask(new StandInRow(row)));
    return true;
}

} // namespace tavolle::test
