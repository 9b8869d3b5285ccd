#pragma once
// The script commands whose screens have not landed yet: the game's table does not carry
// them out, and the first call of each says so on standard error.

#include <set>

namespace tavolle::test {

// The commands whose screens have not landed yet, by the screen they wait for. A number
// leaves this list when its screen registers it.
inline const std::set<int> kAwaitingTheirScreens = {
    1,  23, 24, 25,         // day window, date display, day-change effect
    5,                      // movies
    8,  9,                  // the mouse pointer
    12, 14,                 // map selection and choice menu
    75, 76, 77, 78, 79, 80, // message window
};

} // namespace tavolle::test
