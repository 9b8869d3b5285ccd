#pragma once
// Every screen and play subsystem the game registers at start-up.

namespace tavolle {

class Game;

void RegisterScreens(Game& game);

} // namespace tavolle
