/*
 * Finds handlers by the whole mode word, so a mode without an entry is still set but runs nothing.
 * Open and Return set the word before calling the handler, so a mode the handler sets itself
 * stands.
 */
#include "game/mode_table.h"

#include "game/game.h"
#include "game/modes.h"

#include <cstdio>

namespace tavolle {

void ModeTable::Register(std::uint32_t mode, ModeHandlers handlers) {
    if (!modes_.emplace(mode, std::move(handlers)).second)
        std::fprintf(stderr, "tavolle: mode 0x%X is registered twice\n", mode);
}

const ModeHandlers* ModeTable::Find(std::uint32_t mode) const {
    const auto found = modes_.find(mode);
    return found == modes_.end() ? nullptr : &found->second;
}

// Leaves previousMode alone: the caller sets it if Return is to go back.
void ModeTable::Open(Game& game, std::uint32_t mode) const {
    game.mode = mode;
    if (const ModeHandlers* handlers = Find(mode); handlers && handlers->open) handlers->open(game);
}

void ModeTable::Step(Game& game) const {
    if (const ModeHandlers* handlers = Find(game.mode); handlers && handlers->step)
        handlers->step(game);
}

void ModeTable::Return(Game& game) const {
    // With wait at Choice, Return gives Normal even if previousMode is Auto.
    const bool choosing = (game.wait & (wait::Map | wait::Choice)) != 0;
    game.mode = choosing ? mode::Normal : game.previousMode;
    if (const ModeHandlers* handlers = Find(game.mode); handlers && handlers->resume)
        handlers->resume(game);
}

} // namespace tavolle
