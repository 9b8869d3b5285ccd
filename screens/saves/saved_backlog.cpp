// The backlog's history as a saved game keeps it: its entries in order in the block's 64
// records, an empty text ending the list.

#include "screens/saves/saves_screen.h"

#include "game/game.h"
#include "platform/gbk.h"
#include "text/backlog_history.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tavolle {

void StoreBacklog(const Game& game, GameState& state) {
    for (BacklogRecord& record : state.backlog)
        record = BacklogRecord{};
    const BacklogHistory* history = game.Find<BacklogHistory>();
    if (!history) return;
    int n = 0;
    for (const BacklogEntry& entry : history->entries()) {
        if (n == kBacklogEntries) break;
        BacklogRecord& record = state.backlog[n++];
        record.speaker = entry.speaker;
        record.face = entry.face;
        const std::size_t length = platform::gbkPrefixLength(entry.text, kBacklogTextSize - 1);
        std::copy_n(entry.text.data(), length, record.text);
    }
}

void RestoreBacklog(Game& game, const GameState& state) {
    BacklogHistory* history = game.Find<BacklogHistory>();
    if (!history) return;
    history->Clear();
    for (const BacklogRecord& record : state.backlog) {
        const std::size_t length = ::strnlen(record.text, sizeof record.text);
        if (length == 0) break;
        history->Add(record.speaker, record.face, {record.text, length});
    }
}

} // namespace tavolle
