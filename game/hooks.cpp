/*
 * Each point indexes its own list of steps; a step attaching to the point being run would
 * invalidate the loop.
 */
#include "game/hooks.h"

namespace tavolle {

void Hooks::Attach(HookPoint point, Step step) {
    steps_[static_cast<std::size_t>(point)].push_back(std::move(step));
}

void Hooks::Run(HookPoint point, Game& game) const {
    for (const Step& step : steps_[static_cast<std::size_t>(point)])
        step(game);
}

} // namespace tavolle
