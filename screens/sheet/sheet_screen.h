#pragma once
// The event sheet: the chart of every destination of the story's map, opened from the top
// bar (mode EventSheetOpening, then EventSheet), scrolled by the wheel, the scroll bar and the
// quarter tabs, closed by a right click or FunctionB. Hovering a visited cell shows the card
// of its event.

namespace tavolle {

class Game;
class Task;

void RegisterSheetScreen(Game& game);
// The sheet's permanent task, created hidden in its place among start-up's permanent tasks.
Task* CreateEventSheet(Game& game);
// The top bar's button: whether the sheet can open now (it opens in mode EventSheetOpening).
bool CanOpenEventSheet(const Game& game);
// Whether the sheet is open (sliding in, shown or sliding out).
bool EventSheetOpen(const Game& game);
// Closes the sheet without leaving its mode (the menu closes before the play ends).
void CloseEventSheet(Game& game);
// The card of control `id`'s cell for the point (x, y), when its destination was visited;
// null otherwise.
Task* ShowEventCellCard(Game& game, int id, int x, int y);

} // namespace tavolle
