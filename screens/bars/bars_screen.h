#pragma once
// The system menu bars and the confirmations: the script switches the bars on and off; while
// on, the bars show when the pointer reaches them. The game's controls reach the bars through
// the functions here; the menus show and hide their bars through them.

#include "screens/bars/bar_rules.h"
#include "screens/bars/check_window.h"

#include <cstdint>
#include <functional>

namespace tavolle {

class Game;
class Task;
class EdgeBar;
class MenuBar;
class TabBar;

struct BarsScreen {
    bool enabled = false;
    // The bars, made once when the screen registers, in their drawing order.
    EdgeBar* controlBar = nullptr;
    MenuBar* systemBar = nullptr;
    EdgeBar* autoModeBar = nullptr;
    MenuBar* soundBar = nullptr;
    EdgeBar* saveBar = nullptr;
    TabBar* tabBar = nullptr;
    ConfirmationState confirmation;
    // The mode the open confirmation was asked from, where "no" returns.
    std::uint32_t askedFrom = 0;
    // Closes the open menu before the game returns to the title or ends (set by the game).
    std::function<void(Game&)> closeMenu;
};

void RegisterBarsScreen(Game& game);
// Whether the script has switched the bars on (false while the bars are not registered).
bool BarsEnabled(const Game& game);

// The bar's task, or null while the bars are not registered (Tab: the tab bar).
Task* BarTask(const Game& game, BarKind kind);
// The pin of the top, save or auto bar switched.
void ToggleBarPin(Game& game, BarKind kind);
// A menu has opened (in its opening mode): its bar comes up and its tabs show; and they go.
void ShowMenuBars(Game& game);
void HideMenuBars(Game& game);
// The music room's bar up or down.
void ShowSoundBar(Game& game, bool shown);

} // namespace tavolle
