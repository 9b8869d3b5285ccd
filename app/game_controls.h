#pragma once
// The controller's own part of the on-screen controls: the dispatch that runs at its step of
// every frame (hover, clicks, cancels, the wheel and keyboard or joystick navigation), what
// clicks on the bars' controls do, the windows hidden by the close-window action, and the
// long-lived tasks start-up creates for them: the backlog history, the mouse pointer and the
// permanent screen tasks, hidden until used.

namespace tavolle {

class Game;

void RegisterControls(Game& game);

} // namespace tavolle
