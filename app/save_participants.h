#pragma once
// What the saves screen needs of the other screens, connected once every screen is
// registered: the message window's text for a save's header and block, the message shown
// again after a load, and the automatic save the text advance asks for.

namespace tavolle {

class Game;

void ConnectSaves(Game& game);
// The message's part of a save: what it shows stored, and shown again after a load. Connected
// right after the message screen, so that the screens registered later (the choice menu, which
// stands higher over an open message window) find the window back when they restore.
void ConnectMessageSaves(Game& game);

} // namespace tavolle
