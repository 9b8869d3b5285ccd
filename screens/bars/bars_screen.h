#pragma once
// The system menu bars: the script switches them on and off; while on, the bars show when the
// pointer reaches them.

namespace tavolle {

class Game;

struct BarsScreen {
    bool enabled = false;
};

void RegisterBarsScreen(Game& game);
// Whether the script has switched the bars on (false while the bars are not registered).
bool BarsEnabled(const Game& game);

} // namespace tavolle
