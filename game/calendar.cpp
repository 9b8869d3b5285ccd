/*
 * Derives weekdays from month offsets and ties the date to the time index: SetTimeIndex takes the
 * event's month and day through SetDate, so the weekday follows.
 */
#include "game/calendar.h"

#include "persist/game_state.h"
#include "resources/data_tables.h"

namespace tavolle {

int Weekday(int month, int day, int weekday) {
    int offset = 0;
    switch (month) {
    case 10:
        // The offsets continue across months: October 31 gives 34 % 7 = 6, November 1 gives 7 % 7
        // = 0.
        offset = 3;
        break;
    case 11:
        offset = 6;
        break;
    case 12:
        offset = 1;
        break;
    default:
        return weekday;
    }
    // A day from a damaged table may be negative: the weekday stays within 0..6 still.
    const int value = static_cast<int>((static_cast<long long>(day) + offset) % 7);
    return value < 0 ? value + 7 : value;
}

void SetDate(GameState& state, int month, int day) {
    state.month = month;
    state.day = day;
    state.weekday = Weekday(month, day, state.weekday);
}

bool SetTimeIndex(GameState& state, const DataTables& tables, int event) {
    if (event < 0 || static_cast<std::size_t>(event) >= tables.events.size()) return false;
    state.timeIndex = event;
    const EventRecord& record = tables.events[static_cast<std::size_t>(event)];
    SetDate(state, record.month, record.day);
    return true;
}

int NextTimeBlock(int timeIndex) {
    // Division drops the position within a block of four, so 4 and 7 both give 8.
    return static_cast<int>(static_cast<long long>(timeIndex) / 4 * 4 + 4);
}

} // namespace tavolle
