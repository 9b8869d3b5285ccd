#pragma once
// The configuration page: one tall page of every setting, scrolled inside the band between
// the top and bottom bars, with a control task on the control board for each of its option
// buttons, check boxes, radios, sliders and push buttons. Every change is stored in the
// configuration at once and takes effect at once; closing the page writes the configuration.

namespace tavolle {

class Game;
class Task;

void RegisterConfigScreen(Game& game);
// The page's permanent task, created hidden in its place among start-up's permanent tasks.
Task* CreateConfigMenu(Game& game);
// The config button: opens the page (mode ConfigOpening). False when the page cannot open.
bool OpenConfigMenu(Game& game);
// Whether the page is open (opening, shown or closing).
bool ConfigMenuOpen(const Game& game);
// The menu bar's close button: the shown page closes as a right click closes it, back to the
// play or to the title screen that opened it.
void LeaveConfigMenu(Game& game);
// Closes the page without leaving its mode (the menu closes before the play ends).
void CloseConfigMenu(Game& game);

} // namespace tavolle
