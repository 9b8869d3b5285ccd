/*
 * Keeps a separate list of steps for each frame point and runs it in order of attachment.
 */
#include "game/frame_hooks.h"

namespace tavolle {

void FrameHooks::Attach(FramePoint point, Step step) {
    steps_[static_cast<std::size_t>(point)].push_back(std::move(step));
}

void FrameHooks::Run(FramePoint point, Game& game) const {
    for (const Step& step : steps_[static_cast<std::size_t>(point)])
        step(game);
}

} // namespace tavolle
