#pragma once
// The choice menu: one item task per present slot, opening one after another, hovered by the
// pointer or selected with the keys, and a menu task (drawing nothing) that decides.

#include "graphics/surface.h"
#include "screens/choice/choice_layout.h"
#include "screens/choice/decision_task.h"
#include "tasks/task.h"

#include <array>
#include <string>

namespace tavolle {

class BacklogHistory;
class Game;
struct ChoiceScreen;

class ChoiceItem : public Task {
  public:
    enum State { Waiting, Opening, Shown, Closing, Hiding, Hidden };
    static constexpr int kFullLevel = 136; // 16 + 15 + ... + 1
    static constexpr int kPulseTop = 96;

    struct Record {
        ChoicePlacement place;
        std::string text;
        const Animation* pictures = nullptr;
    };

    void Create(TaskParam param) override;
    void Update() override;
    void Draw() override;
    void Action1() override; // closes: fades out, then goes
    void Action2() override; // shows again after Action3
    void Action3() override; // fades out and stays hidden
    void Action4() override; // highlight on
    void Action5() override; // highlight off
    bool HitTestRect(int px, int py) override;

    int slot() const { return tag; }
    bool highlighted() const { return highlighted_; }
    int pulse() const { return pulse_; }
    const ChoicePlacement& place() const { return place_; }

  private:
    void Compose(const Animation* pictures);

    ChoicePlacement place_;
    Surface body_, light_, text_;
    int delay_ = 0;
    bool highlighted_ = false;
    int pulse_ = 0, pulseStep_ = 0;
};

class ChoiceMenu : public DecisionTask {
  public:
    void Create(TaskParam param) override;
    void Update() override;
    void Kill() override;
    // The windows come back: the items open again, the current one lit unless the pointer is
    // in use; and the windows go: the items fade out.
    void Action2() override;
    void Action3() override;

    ChoiceItem* item(int slot) const { return items_[slot]; }
    int current() const { return current_; } // the current slot, -1 for none

    // Keyboard selection: the first or last present item, the item at the menu's index (the
    // last one highlighted), the previous or next present item (false past either end, which
    // leaves none highlighted).
    void SelectFirst();
    void SelectLast();
    void SelectIndex();
    bool Move(int delta);
    void Select(int slot);
    void Unhighlight();
    // Closes the menu without a decision (a new play begins).
    void Dismiss();

  private:
    void Track(int px, int py);
    void Decide(int slot);

    Game* game_ = nullptr;
    ChoiceScreen* screen_ = nullptr;
    std::array<ChoiceItem*, kChoiceSlotCount> items_{};
    int current_ = -1;
    int index_ = -1;
};

} // namespace tavolle
