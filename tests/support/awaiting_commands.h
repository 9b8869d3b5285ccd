#pragma once
// The script commands whose screens have not landed yet: the game's table does not carry
// them out, and the first call of each says so on standard error.

#include <set>

namespace tavolle::test {

// The commands whose screens have not landed yet, by the screen they wait for. A number
// leaves this list when its screen registers it.
inline const std::set<int> kAwaitingTheirScreens = {
    1, // the end of a replay: back to the extra mode
};

} // namespace tavolle::test
