#pragma once
// The day change between the story's days: the script's day-change command starts the
// interlude and waits until it has removed itself. Beside it, the date at the top left that
// the script shows and removes (unless the player chose not to see it); the end of a scene
// takes it away.
//
// The command names no character: the day's character is the one whose number the script
// left in game variable 20 (kDayCharacterVariable; 0 shows the date instead). The background
// and the character's look are chosen at random from a seeded source that tests can reseed.

#include "persist/game_state.h"

#include <cstdint>

namespace tavolle {

class DateWindow;
class DayEffect;
class Game;

inline constexpr int kDayCharacterVariable = 20;
// In the epilogue (kEpilogueVariable) the day changes use the last background.
inline constexpr int kBackgroundCount = 16;
inline constexpr int kEpilogueBackground = 17;

void RegisterDayScreen(Game& game);
// The interlude on the screen, or null.
DayEffect* CurrentDayEffect(const Game& game);
// The date at the top left, or null (also when one is closing).
DateWindow* CurrentDateWindow(const Game& game);
// Starts the random choices of the day change afresh from `seed`.
void SeedDayChange(Game& game, std::uint32_t seed);

} // namespace tavolle
