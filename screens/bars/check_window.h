#pragma once
// The yes/no window asked before saving, loading, returning to the title and ending the game:
// it zooms in while it fades in, answers through its two buttons, the keys or a right click,
// and zooms out while it fades out. Its check box switches the confirmation off for the
// future. A confirmation the player switched off answers yes at once and never shows.

#include "graphics/cel.h"
#include "screens/bars/bar_rules.h"
#include "screens/bars/confirmation.h"
#include "tasks/task.h"

#include <cstdint>
#include <functional>

namespace tavolle {

class Game;
class ControlButton;

// What the open confirmation leaves for the one that asked.
struct ConfirmationState {
    Task* current = nullptr; // the window waiting for its answer, or none
    bool answer = false;     // true: yes
    // The settings page repaints the option's two buttons when the check box switches it
    // (`optionControl`: the id of the button that switches the confirmation on).
    std::function<void(int optionControl, bool on)> optionSwitched;
};

class CheckWindow : public Task {
  public:
    static constexpr int kLayer = 6;
    static constexpr int kYes = 311, kNo = 312, kCheck = 313;

    CheckWindow(Game& game, ConfirmationState& confirmation)
        : game_(game), confirmation_(confirmation) {}

    // The parameter's record holds the kind in its second int.
    void Create(TaskParam param) override;
    void Destroy() override;
    void Update() override;
    void Draw() override;
    void Action1() override; // close

    ConfirmKind kind() const { return static_cast<ConfirmKind>(tag); }
    int focus() const { return focus_; }
    int lastChoice() const { return lastChoice_; }
    int optionControl() const { return optionControl_; }

  private:
    void StepShown();
    void MoveFocus(int id);
    void Answer(bool yes);
    void ToggleOption();
    void PaintCheckMark(int markFrame);
    ControlButton* Button(int id) const;
    void PlayEffect(int number);

    Game& game_;
    ConfirmationState& confirmation_;
    Cel cel_;
    std::int32_t* option_ = nullptr;
    int optionControl_ = 0;
    int focus_ = 0; // 0: none
    int lastChoice_ = kYes;
    Easing easing_;
    ControlButton* buttons_[3] = {};
};

} // namespace tavolle
