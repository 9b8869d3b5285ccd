#include "screens/bars/bars_screen.h"

#include "game/game.h"

namespace tavolle {
namespace {

enum Command : int {
    kEnableBars = 10,
    kDisableBars = 11,
};

} // namespace

void RegisterBarsScreen(Game& game) {
    BarsScreen& bars = game.Keep<BarsScreen>();
    game.commands.Register(kEnableBars, [&bars](Game&, const CommandCall&) {
        bars.enabled = true;
        return 0;
    });
    game.commands.Register(kDisableBars, [&bars](Game&, const CommandCall&) {
        bars.enabled = false;
        return 0;
    });
}

bool BarsEnabled(const Game& game) {
    const BarsScreen* bars = game.Find<BarsScreen>();
    return bars && bars->enabled;
}

} // namespace tavolle
