/*
 * Decides each frame whether the pause is over: skipping first, then a click, then the count.
 */
#include "game/pause_wait.h"

#include "input/input_state.h"

namespace tavolle {

bool PauseWait::Ended(bool skipping, const InputState& input) {
    if (skipping && kind_ != kHard) return true;
    const bool clicked = input.clicked() || input.wheel < 0;
    if (clicked && kind_ != kUnclickable && kind_ != kHard) return true;
    // From 2, the second call ends it.
    return frames_ > 0 && --frames_ == 0;
}

} // namespace tavolle
