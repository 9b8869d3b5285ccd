/*
 * Works out, from the story's time, the visited flags and the event table, which event each place
 * on the map leads to and whether it may be chosen. PlanDestination does the main work: it turns
 * time block and place into an event number, then tests that record's conditions, or hands over to
 * EpilogueEvent while the epilogue variable is nonzero. EpilogueResult turns the epilogue's event
 * back into a value for the script. Nothing here changes the game, so a plan can be recomputed
 * freely.
 */
#include "screens/choice/map_rules.h"

#include "game/game.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "platform/gbk.h"
#include "resources/data_tables.h"

namespace tavolle {
namespace {

constexpr int kVariantBWeekday = 2;
constexpr int kBlockPlaces = 4;
// A condition that reaches past the record ends the list.
constexpr int kEndOfConditions = -1;
enum ConditionType : int {
    kSeen = 2,        // offered only once that event was seen
    kNotSeen = 3,     // offered only while that event was not seen
    kEitherSeen = 4,  // that event or the one record 77 names in the same condition
    kReplacement = 5, // not offered so far: offered, leading to that event instead
    kMetEnough = 6,   // at least three counted events with that character were seen
};
constexpr int kEitherRecord = 77;
constexpr int kMetEnoughCount = 3;

// Guards table indexing: condition values come from data and must pass this before Seen uses them
// as an index.
bool IsEvent(int n) {
    return n >= 0 && n < kEventCount;
}

bool Seen(const Game& game, int event) {
    return game.state.eventVisited[event] != 0;
}

// An event whose two characters are the same counts once, and events of another kind are left out.
int SeenWithCharacter(const Game& game, int character) {
    int count = 0;
    for (int n = 0; n < kEventCount; ++n) {
        const EventRecord& event = game.tables.events[n];
        if (event.kind == event_kind::Ordinary && Seen(game, n) &&
            (event.firstCharacter == character || event.secondCharacter == character))
            ++count;
    }
    return count;
}

bool AllSeen(const Game& game, std::initializer_list<int> events) {
    for (int event : events)
        if (!Seen(game, event)) return false;
    return true;
}

} // namespace

bool MapVariantB(const Game& game) {
    return game.state.weekday == kVariantBWeekday;
}

// Place 0 reads game variable 1, place 3 reads variable 4. A value without a case falls back to
// the ordinary number: at time index 9, place 2 gives 4 * 2 + 2 = 10.
int EpilogueEvent(const Game& game, int place) {
    const bool routes = AllSeen(game, {94, 110, 118});
    switch (GameVariable(place + 1)) {
    case 0:
        return 222;
    case 1:
        return routes ? 212 : 213;
    case 2:
        return routes ? 214 : 215;
    case 3:
        return 216;
    case 4:
        return AllSeen(game, {49, 77}) ? 217 : 218;
    case 5:
        return 220;
    case 6:
        return 221;
    case 11:
        return 219;
    default:
        return kBlockPlaces * (game.state.timeIndex / kBlockPlaces) + place;
    }
}

// Undoes EpilogueEvent's switch: both events of a pair give the same value, so 212 and 213 return
// 1. Event 222 and ordinary events return 0.
int EpilogueResult(int event) {
    switch (event) {
    case 212:
    case 213:
        return 1;
    case 214:
    case 215:
        return 2;
    case 216:
        return 3;
    case 217:
    case 218:
        return 4;
    case 219:
        return 11;
    case 220:
        return 5;
    case 221:
        return 6;
    default:
        return 0;
    }
}

DestinationPlan PlanDestination(const Game& game, int place) {
    DestinationPlan plan;
    plan.place = place;
    const int number = kBlockPlaces * (game.state.timeIndex / kBlockPlaces) + place;
    // A negative time needs its own test, because -1 / 4 is 0 in C++ and would pass for block 0.
    if (game.state.timeIndex < 0 || !IsEvent(number)) return plan;
    plan.number = number;
    plan.event = number;
    if (GameVariable(kEpilogueVariable) != 0) {
        plan.event = EpilogueEvent(game, place);
        plan.available = IsEvent(plan.event);
        return plan;
    }
    const EventRecord& record = game.tables.events[number];
    // Without an event here only a replacement can still offer the place.
    bool available = record.firstCharacter >= 0;
    // Order matters: a replacement sees only the conditions before it. If a kSeen fails and a
    // replacement with value 30 follows, the place is offered with event 30; a kNotSeen failing
    // after that withdraws the offer again.
    for (const EventCondition& condition : record.conditions) {
        if (condition.type == kEndOfConditions) break;
        const int value = condition.value;
        switch (condition.type) {
        case kSeen:
            // plan.available is still false here, as it is set only after the loop.
            if (!IsEvent(value)) return plan;
            if (!Seen(game, value)) available = false;
            break;
        case kNotSeen:
            if (!IsEvent(value)) return plan;
            if (Seen(game, value)) available = false;
            break;
        case kMetEnough:
            if (SeenWithCharacter(game, value) < kMetEnoughCount) available = false;
            break;
        case kEitherSeen: {
            // The position comes from the element's address, so the loop must bind by reference; a
            // copy would give a meaningless index.
            const std::size_t k = static_cast<std::size_t>(&condition - record.conditions.data());
            const int other = game.tables.events[kEitherRecord].conditions[k].value;
            if (!IsEvent(value) || !IsEvent(other)) return plan;
            if (!Seen(game, value) && !Seen(game, other)) available = false;
            break;
        }
        case kReplacement:
            if (!IsEvent(value)) return plan;
            if (!available) {
                available = true;
                plan.event = value;
            }
            break;
        default:
            break;
        }
    }
    plan.available = available;
    return plan;
}

std::string MapRecord(bool variantB, int chosenPlace) {
    static const char* const names[2][kMapPlaces] = {
        {"店内前厅", "厨房", "Food Court", "Tiled arcade外"},
        {"大学", "站前", "自宅", "Noril的高级公寓"}};
    std::string record = platform::gbk("【目的地选择】@n");
    for (int place = 0; place < kMapPlaces; ++place) {
        // Both prefixes are full-width characters, which keeps the names in one column.
        record += platform::gbk(place == chosenPlace ? "＞" : "　");
        record += platform::gbk(names[variantB ? 1 : 0][place]);
        record += "@n";
    }
    return record;
}

} // namespace tavolle
