#pragma once
// The ending: the script assembles it from numbered elements in 128 slots (the create command
// with a slot, a type and six parameters; the remove command with a slot, or -1 for all).
// The elements animate by themselves; the script times them with its own pauses.

#include <cstdint>

namespace tavolle {

class Game;
class Task;

inline constexpr int kEndingSlots = 128;
// The staff lines stack downwards from the cursor the script keeps in game variable 22.
inline constexpr int kStaffCursorVariable = 22;

void RegisterEndingScreen(Game& game);
// The element in a slot, or null (also outside 0..127).
Task* EndingElementAt(const Game& game, int slot);
// Starts the random choices of the ending's snow afresh from `seed`.
void SeedEnding(Game& game, std::uint32_t seed);

} // namespace tavolle
