#pragma once
// The backlog's history in the running game: the message window adds each message and its
// appended texts, the choice menu and the map their decisions; the backlog screen shows them
// again. A new story or replay clears it, saved games keep it.

#include "text/backlog_history.h"

#include <string_view>

namespace tavolle {

class Game;

// Speaker slot of the choice and map records (their colour).
inline constexpr int kRecordSpeaker = 12;

// The game's one history (made on first use).
BacklogHistory& BacklogOf(Game& game);

// A new newest entry (the oldest goes past 64; a text is cut to what an entry holds, at a
// character boundary).
void AddToBacklog(Game& game, int speaker, int face, std::string_view text);

} // namespace tavolle
