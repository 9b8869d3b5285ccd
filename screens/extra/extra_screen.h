#pragma once
// The extra mode as a screen of the game: its three page modes and the picture viewer's, the
// clicks on its tabs and on the music room's buttons, and the list it scrolls. The title screen
// opens it through the page modes; it hands a chosen scene back through `game.title`.

#include <functional>

namespace tavolle {

class Game;

namespace extra {
class ExtraMode;
}

// `showSoundBar`: brings the music room's bar (its buttons) up or down; the bars screen's.
void RegisterExtraScreen(Game& game, std::function<void(Game&, bool)> showSoundBar = nullptr);
// The extra mode while it exists, else null.
extra::ExtraMode* FindExtraMode(const Game& game);

namespace extra {
struct ExtraRegistry {
    ExtraMode* mode = nullptr;
    std::function<void(Game&, bool)> showSoundBar;
};
} // namespace extra

} // namespace tavolle
