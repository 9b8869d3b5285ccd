#pragma once
// The ending: the script assembles it from numbered elements in the script pictures' slots
// (the game's table: the create command with a slot, a type and six parameters, the remove
// command with a slot or -1 for all). This screen makes the ending's types: the kept ending
// pictures, the cast, the staff title and lines, the drifting, animated and still pictures,
// the light band and the snow. The elements animate by themselves; the script times them
// with its own pauses. Register after the game's script pictures.

#include <cstdint>

namespace tavolle {

class Game;
class Task;

// The staff lines stack downwards from the cursor the script keeps in game variable 22.
inline constexpr int kStaffCursorVariable = 22;

void RegisterEndingScreen(Game& game);
// The element in a slot, or null (also outside the slots).
Task* EndingElementAt(Game& game, int slot);
// Starts the random choices of the ending's snow afresh from `seed`.
void SeedEnding(Game& game, std::uint32_t seed);

} // namespace tavolle
