#pragma once
// The player's buttons as the game's actions. The right and middle mouse buttons, function
// keys B and C, Ctrl and Shift can each be set to close the windows, to start auto mode or to
// skip; every frame the first of them that is active decides the action word.

#include "input/input_state.h"
#include "persist/config.h"

#include <cstdint>

namespace tavolle {

// How many frames in a row Ctrl and Shift (either key) have been held; 0 while up.
class ModifierHold {
  public:
    // After the input of a new frame was read.
    void Follow(const InputState& input);
    int ctrl() const { return ctrl_; }
    int shift() const { return shift_; }

  private:
    int ctrl_ = 0;
    int shift_ = 0;
};

// The action word of this frame (ActionBit* values): the setting of the first active source,
// in the order right button, middle button, function key B, function key C, Ctrl, Shift. A
// source is active in the frame it is pressed (a key's first held frame); one set to skip also
// while it is held.
std::uint32_t MapActions(const InputState& input, const ConfigRecord& settings,
                         const ModifierHold& hold);

// Whether the player is using the pointer: set when it moves, the left button is in use or the
// wheel turns; cleared by any logical button (the player took the keys) and, in auto mode,
// after 300 frames without pointer activity.
class PointerActivity {
  public:
    static constexpr int kAutoIdleFrames = 300;

    // One frame. First takes the press and double-click bits off both buttons while the
    // pointer is outside the screen, so that nothing outside it counts as a click.
    void Step(InputState& input, bool autoMode);
    bool moved() const { return moved_; }

  private:
    bool moved_ = false;
    bool seen_ = false; // a position was seen before
    int lastX_ = 0, lastY_ = 0;
    int idleFrames_ = 0;
};

} // namespace tavolle
