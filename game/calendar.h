#pragma once
// The story's calendar: the date with its weekday and the time index, the event record the
// story's time is at (its first two fields are the date the time index stands for).

#include <cstdint>

namespace tavolle {

struct DataTables;
struct GameState;

// Weekdays run 0..6. The story spans October to December: only those months have an offset;
// for any other month the weekday stays `weekday`.
int Weekday(int month, int day, int weekday);

// Sets the date and recomputes the weekday.
void SetDate(GameState& state, int month, int day);
// Time index := `event`; the date := that event record's. False (nothing changes) for a
// number outside the event table.
bool SetTimeIndex(GameState& state, const DataTables& tables, int event);
// The time index of the next time block: the start of the block after the current one.
int NextTimeBlock(int timeIndex);

} // namespace tavolle
