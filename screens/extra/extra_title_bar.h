#pragma once
// The caption bar across the top of the extra mode's pages (frames 3 pictures, 4 music,
// 5 scenes). The shared bar of the menu screens draws it; until that bar is part of the game a
// stand-in here draws nothing and says so once on standard error.

#if __has_include("controls/title_bar.h")
#include "controls/title_bar.h"
#else
#include <cstdio>

namespace tavolle {
class Game;
}

namespace tavolle::controls {
class TitleBar;
inline TitleBar* OpenTitleBar(Game&, int) {
    static bool said = false;
    if (!said) std::fprintf(stderr, "tavolle: the extra mode's title bar is a stand-in\n");
    said = true;
    return nullptr;
}
inline void CloseTitleBar(TitleBar*) {}
} // namespace tavolle::controls
#endif
