/*
 * Moves levels one frame at a time: a fade is computed from its start, target and step count, and
 * a lowering factor walks between two bounds.
 */
#include "sound/level_fade.h"

#include <algorithm>
#include <cstdint>

namespace tavolle {

void LevelFade::set(int level) {
    level_ = level;
    mode_ = FadeMode::None;
}

void LevelFade::start(FadeMode mode, int from, int to, int frames) {
    over_ = false;
    if (mode == FadeMode::None || frames <= 0) {
        set(to);
        over_ = mode == FadeMode::OutAndEnd;
        return;
    }
    mode_ = mode;
    level_ = start_ = from;
    target_ = to;
    step_ = 0;
    steps_ = frames;
}

void LevelFade::change(int to, int frames) {
    start(FadeMode::ToTarget, goal(), to, frames);
}

bool LevelFade::advance(bool skipping) {
    if (!fading() || over_) return false;
    step_ = skipping ? steps_ : step_ + 1;
    // Worked out from the start each time, so rounding does not build up and the last step lands
    // on the target: 100 to 0 in 3 frames gives 67, 34, 0.
    level_ = static_cast<int>(start_ + (std::int64_t{target_} - start_) * step_ / steps_);
    if (step_ >= steps_) {
        if (mode_ == FadeMode::OutAndEnd) {
            // The mode stays OutAndEnd, and over_ stops further steps.
            over_ = true;
        } else {
            mode_ = FadeMode::None;
        }
    }
    return true;
}

bool Lowering::advance(bool lower) {
    const int next = lower ? std::max(kLowered, factor_ - rate_) : std::min(kFull, factor_ + rate_);
    const bool changed = next != factor_;
    factor_ = next;
    return changed;
}

} // namespace tavolle
