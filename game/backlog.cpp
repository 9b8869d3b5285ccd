/*
 * Adding and reading both go through the one history the game keeps by its type.
 */
#include "game/backlog.h"

#include "game/game.h"

namespace tavolle {

BacklogHistory& BacklogOf(Game& game) {
    return game.Keep<BacklogHistory>();
}

void AddToBacklog(Game& game, int speaker, int face, std::string_view text) {
    BacklogOf(game).Add(speaker, face, text);
}

} // namespace tavolle
