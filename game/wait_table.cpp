/*
 * Keeps one test per wait value in a map and runs the matching one to tell whether that wait is
 * over.
 */
#include "game/wait_table.h"

#include <cstdio>

namespace tavolle {

void WaitTable::Register(std::uint32_t wait, Ended ended) {
    if (!waits_.emplace(wait, std::move(ended)).second)
        std::fprintf(stderr, "tavolle: wait 0x%X is registered twice\n", wait);
}

bool WaitTable::HasEnded(Game& game, std::uint32_t wait) const {
    const auto found = waits_.find(wait);
    return found != waits_.end() && found->second(game);
}

} // namespace tavolle
