#include "screens/day/day_screen.h"

#include "game/game.h"
#include "game/modes.h"
#include "graphics/animation_cache.h"
#include "input/input_state.h"
#include "persist/game_state.h"
#include "resources/archive_plan.h"
#include "screens/day/day_effect.h"
#include "tasks/task_manager.h"

#include <random>

namespace tavolle {
namespace {

enum Command : int {
    kStartDayChange = 25,
};

constexpr std::uint32_t kDefaultSeed = 20261005;

struct DayScreen {
    DayEffect* effect = nullptr; // the one interlude on the screen; it clears this when gone
    std::minstd_rand random{kDefaultSeed};

    int Next(int bound) { return static_cast<int>(random() % static_cast<std::uint32_t>(bound)); }
};

DayEffectInput ReadInput(const Game& game) {
    const InputState& in = game.input;
    return {.advance = in.clicked(),
            .skip = game.frame.skip,
            .autoMode = game.mode == mode::Auto,
            .stirring = ((in.left | in.right) & (MousePressed | MouseHeld)) != 0,
            .pointerX = in.mouseX,
            .pointerY = in.mouseY};
}

void StartDayChange(Game& game, DayScreen& screen) {
    game.wait = wait::DayChange;
    if (screen.effect || !game.tasks) return;
    DayEffectSetup setup;
    setup.background = game.state.variables[kEpilogueVariable] != 0
                           ? kEpilogueBackground
                           : 1 + screen.Next(kBackgroundCount);
    setup.character = game.state.variables[kDayCharacterVariable];
    setup.look = static_cast<char>('A' + screen.Next(4));
    setup.month = game.state.month;
    setup.day = game.state.day;

    DayEffectHost host;
    host.set = game.archives ? &game.archives->main : nullptr;
    host.animations = game.animations;
    host.input = [&game] { return ReadInput(game); };
    host.random = [&screen](int bound) { return screen.Next(bound); };
    host.removed = [&screen] { screen.effect = nullptr; };
    screen.effect = AddNewTask<DayEffect>(0, std::move(host), setup);
}

} // namespace

void RegisterDayScreen(Game& game) {
    DayScreen& screen = game.Keep<DayScreen>();
    game.commands.Register(kStartDayChange, [&screen](Game& g, const CommandCall&) {
        StartDayChange(g, screen);
        return 0;
    });
    game.waits.Register(wait::DayChange, [&screen](Game&) { return screen.effect == nullptr; });
}

DayEffect* CurrentDayEffect(const Game& game) {
    const DayScreen* screen = game.Find<DayScreen>();
    return screen ? screen->effect : nullptr;
}

void SeedDayChange(Game& game, std::uint32_t seed) {
    if (DayScreen* screen = game.Find<DayScreen>()) screen->random.seed(seed);
}

} // namespace tavolle
