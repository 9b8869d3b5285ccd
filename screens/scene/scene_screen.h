#pragma once
// The scene as a screen of the game: the script's commands that show visuals and standing
// pictures, the waits for a standing-picture slot, and the scene's answers to the glyphs and
// the transitions.

namespace tavolle {

class Game;
class Scenery;

void RegisterSceneScreen(Game& game);
// The game's scene, or null while the scene screen is not registered.
Scenery* FindScenery(const Game& game);

} // namespace tavolle
