// The story's own state that scripts read and write: the choice texts, the calendar (date,
// weekday, time index), the events (visited, their lasting state, going to one) and the
// lasting flags of the configuration (visuals seen, tracks heard, recollection unlocks).

#include "game/calendar.h"
#include "game/game.h"
#include "game/play.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "resources/data_tables.h"
#include "script/command_table.h"
#include "script/script_text.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tavolle {
namespace {

enum Command : int {
    kChoiceText = 13,
    kSetDate = 22,
    kNextTimeBlock = 26,
    kSetPersistentFlag = 85,
    kSetTimeIndex = 86,
    kGetTimeIndex = 87,
    kEventVisited = 88,
    kEventState = 89,
    kVisualSeen = 90,
    kMarkMusicHeard = 91,
    kVisitedEventCount = 92,
    kGotoEvent = 94,
};

// Lasting event state of an event that was finished: going to it again keeps that.
constexpr std::int32_t kEventFinished = 3;
constexpr std::int32_t kEventVisitedState = 2;

// The executor refuses indices outside their tables before a handler runs; the handlers
// check again, so that a call from anywhere else cannot reach beside a table either.
bool Within(std::int32_t n, int count) {
    return n >= 0 && n < count;
}

// Copies a text into a fixed field, cut between whole characters and escapes, zero-filled.
template <std::size_t N> void StoreText(char (&field)[N], std::string_view text) {
    const std::size_t length = ScriptTextPrefixLength(text, N - 1);
    std::fill(std::begin(field), std::end(field), '\0');
    std::copy_n(text.data(), length, field);
}

std::string_view FieldText(const std::string& text) {
    return {text.data(), ::strnlen(text.data(), text.size())};
}

// Visited events that count toward a character's totals: the character is the event's first
// or second one, and the event is an ordinary one.
std::int32_t VisitedEventCount(const Game& game, std::int32_t character) {
    std::int32_t count = 0;
    for (std::size_t n = 0; n < game.tables.events.size(); ++n) {
        const EventRecord& event = game.tables.events[n];
        if (game.state.eventVisited[n] != 0 && event.kind == event_kind::Ordinary &&
            (event.firstCharacter == character || event.secondCharacter == character))
            ++count;
    }
    return count;
}

std::int32_t GotoEvent(Game& game, std::int32_t event) {
    if (!SetTimeIndex(game.state, game.tables, event)) return 0;
    game.state.eventVisited[event] = 1;
    std::int32_t& lasting = game.config.eventStates[event];
    if (lasting != kEventFinished) lasting = kEventVisitedState;
    (void)game.SaveConfiguration(); // a failure has told the player
    game.StoreReadFlags();
    game.LoadScript(FieldText(game.tables.events[static_cast<std::size_t>(event)].script), 0);
    return 0;
}

} // namespace

void RegisterStoryCommands(Game& game) {
    static_assert(sizeof(GameState::choiceTexts) / sizeof(GameState::choiceTexts[0]) ==
                  kChoiceSlots);
    static_assert(kSavedChoiceTexts == kChoiceSlots && kEventCount == kEventNumbers &&
                  kVisualCount == kVisualNumbers && kMusicTrackCount == kMusicTracks &&
                  kPersistentFlagCount == kPersistentFlags && kEventVisitedSlots >= kEventCount);

    CommandTable& commands = game.commands;
    // Arguments: slot, text (text slot 1).
    commands.Register(kChoiceText, [](Game& g, const CommandCall& call) {
        if (Within(call[0], kChoiceSlots)) StoreText(g.state.choiceTexts[call[0]], call.Text(1));
        return 0;
    });
    commands.Register(kSetDate, [](Game& g, const CommandCall& call) {
        SetDate(g.state, call[0], call[1]);
        return 0;
    });
    // At the last time block there is no next one: the story's time stays.
    commands.Register(kNextTimeBlock, [](Game& g, const CommandCall&) {
        (void)SetTimeIndex(g.state, g.tables, NextTimeBlock(g.state.timeIndex));
        return 0;
    });
    commands.Register(kSetPersistentFlag, [](Game& g, const CommandCall& call) {
        if (!Within(call[0], kPersistentFlagCount)) return 0;
        g.config.persistentFlags[call[0]] = 1;
        (void)g.SaveConfiguration();
        return 0;
    });
    commands.Register(kSetTimeIndex, [](Game& g, const CommandCall& call) {
        (void)SetTimeIndex(g.state, g.tables, call[0]);
        return 0;
    });
    commands.Register(kGetTimeIndex, [](Game& g, const CommandCall&) { return g.state.timeIndex; });
    commands.Register(kEventVisited, [](Game& g, const CommandCall& call) {
        return Within(call[0], kEventCount) ? g.state.eventVisited[call[0]] : 0;
    });
    commands.Register(kEventState, [](Game& g, const CommandCall& call) {
        return Within(call[0], kEventCount) ? g.config.eventStates[call[0]] : 0;
    });
    commands.Register(kVisualSeen, [](Game& g, const CommandCall& call) {
        return Within(call[0], kVisualCount) ? g.config.visualSeen[call[0]] : 0;
    });
    // Written at once, as the music room's list is: only when the track is new to it.
    commands.Register(kMarkMusicHeard, [](Game& g, const CommandCall& call) {
        if (!Within(call[0], kMusicTrackCount) || g.config.musicHeard[call[0]] != 0) return 0;
        g.config.musicHeard[call[0]] = 1;
        (void)g.SaveConfiguration();
        return 0;
    });
    commands.Register(kVisitedEventCount, [](Game& g, const CommandCall& call) {
        return VisitedEventCount(g, call[0]);
    });
    commands.Register(kGotoEvent,
                      [](Game& g, const CommandCall& call) { return GotoEvent(g, call[0]); });
}

} // namespace tavolle
