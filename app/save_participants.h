#pragma once
// What the saves screen needs of the other screens, connected once every screen is
// registered: the message window's text for a save's header and block, the message shown
// again after a load, and the automatic save the text advance asks for.

namespace tavolle {

class Game;

void ConnectSaves(Game& game);

} // namespace tavolle
