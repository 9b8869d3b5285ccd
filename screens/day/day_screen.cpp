#include "screens/day/day_screen.h"

#include "game/game.h"
#include "game/modes.h"
#include "game/play.h"
#include "game/system_animations.h"
#include "graphics/animation_cache.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "resources/archive_plan.h"
#include "screens/day/date_window.h"
#include "screens/day/day_effect.h"
#include "tasks/task_manager.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <string_view>

namespace tavolle {
namespace {

enum Command : int {
    kEndReplay = 1,
    kShowDate = 23,
    kHideDate = 24,
    kStartDayChange = 25,
};

constexpr std::uint32_t kDefaultSeed = 20261005;

// Whether the script that runs is the start-up script (compared without regard to case).
bool InSystemScript(const Game& game) {
    const std::string_view name(game.state.scriptName,
                                ::strnlen(game.state.scriptName, sizeof game.state.scriptName));
    return name.size() == kSystemScript.size() &&
           std::equal(name.begin(), name.end(), kSystemScript.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

struct DayScreen {
    DayEffect* effect = nullptr; // the one interlude on the screen; it clears this when gone
    // The date at the top left; it leaves here when it starts to close, before it goes.
    DateWindow* date = nullptr;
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
    // A day change in the story makes an automatic save at the next message wait.
    if (!InSystemScript(game)) game.autoSavePending = true;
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

void ShowDate(Game& game, DayScreen& screen) {
    game.state.dateShown = 1;
    // The player may have chosen not to see the date; the story's wish is kept for saving.
    if (screen.date || !game.tasks || game.config.dateDisplay == 0) return;
    const Animation* plate = system_animation::DayWindow < game.systemAnimations.size()
                                 ? game.systemAnimations[system_animation::DayWindow]
                                 : nullptr;
    screen.date = AddNewTask<DateWindow>(0, plate, game.state);
}

void RemoveDate(DayScreen& screen) {
    if (screen.date) screen.date->Action1();
    screen.date = nullptr;
}

} // namespace

void RegisterDayScreen(Game& game) {
    DayScreen& screen = game.Keep<DayScreen>();
    game.commands.Register(kShowDate, [&screen](Game& g, const CommandCall&) {
        ShowDate(g, screen);
        return 0;
    });
    game.commands.Register(kHideDate, [&screen](Game& g, const CommandCall&) {
        g.state.dateShown = 0;
        RemoveDate(screen);
        return 0;
    });
    // The end of a scene and a new play take the date away.
    game.hooks.Attach(HookPoint::SceneEnd, [&screen](Game& g) {
        g.state.dateShown = 0;
        RemoveDate(screen);
    });
    game.hooks.Attach(HookPoint::NewPlay, [&screen](Game&) { RemoveDate(screen); });
    // The title is no day of the story: the date the story showed last (the staff roll's
    // route back keeps the play) leaves with the story.
    game.hooks.Attach(HookPoint::TitleEntered, [&screen](Game& g) {
        g.state.dateShown = 0;
        RemoveDate(screen);
    });
    // The close-window action hides the date with the message window until the next press.
    game.hooks.Attach(HookPoint::WindowsHidden, [&screen](Game&) {
        if (screen.date) screen.date->Action3();
    });
    game.hooks.Attach(HookPoint::WindowsShown, [&screen](Game&) {
        if (screen.date) screen.date->Action2();
    });
    // A loaded game shows its date again when it was shown at saving.
    game.hooks.Attach(HookPoint::GameLoaded, [&screen](Game& g) {
        if (g.state.dateShown != 0) ShowDate(g, screen);
    });
    // The end of a scene replayed from the extra mode: the date goes, the script stops and the
    // title screen takes the game back (it returns to the replay list).
    game.commands.Register(kEndReplay, [&screen](Game& g, const CommandCall&) {
        g.state.dateShown = 0;
        RemoveDate(screen);
        g.mode = mode::Title;
        g.wait = wait::Stopped;
        return 0;
    });
    game.commands.Register(kStartDayChange, [&screen](Game& g, const CommandCall&) {
        StartDayChange(g, screen);
        return 0;
    });
    game.waits.Register(wait::DayChange, [&screen](Game&) { return screen.effect == nullptr; });
}

DateWindow* CurrentDateWindow(const Game& game) {
    const DayScreen* screen = game.Find<DayScreen>();
    return screen ? screen->date : nullptr;
}

DayEffect* CurrentDayEffect(const Game& game) {
    const DayScreen* screen = game.Find<DayScreen>();
    return screen ? screen->effect : nullptr;
}

void SeedDayChange(Game& game, std::uint32_t seed) {
    if (DayScreen* screen = game.Find<DayScreen>()) screen->random.seed(seed);
}

} // namespace tavolle
