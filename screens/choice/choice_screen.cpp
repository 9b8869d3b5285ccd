#include "screens/choice/choice_screen.h"

#include "game/game.h"
#include "game/modes.h"
#include "graphics/animation.h"
#include "graphics/animation_cache.h"
#include "graphics/surface_load.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "resources/archive_plan.h"
#include "screens/choice/choice_menu.h"
#include "screens/choice/map_select.h"
#include "tasks/task_manager.h"
#include "text/backlog_history.h"

#include <cstdio>
#include <cstring>

namespace tavolle {
namespace {

enum Command : int {
    kOpenMap = 12,
    kOpenChoice = 14,
};

struct PictureFile {
    Animation* ChoicePictures::*slot;
    const char* name;
    const char* mask; // null: colour-keyed, no mask
};
constexpr PictureFile kPictureFiles[] = {
    {&ChoicePictures::menu, "SelectMenu.ani", "SelectMenu-msk.fil"},
    {&ChoicePictures::mapA, "SelectMapA.ani", "SelectMapA-msk.fil"},
    {&ChoicePictures::mapB, "SelectMapB.ani", "SelectMapB-msk.fil"},
    {&ChoicePictures::icons, "SelectMapIcon.ani", nullptr},
    {&ChoicePictures::title, "SelectMapTitle.ani", "SelectMapTitle-msk.fil"},
    {&ChoicePictures::names, "SelectMapName.ani", "SelectMapName-msk.fil"},
};

// Loaded once, their masks merged into their sheets before anything draws them; a picture
// that does not load draws nothing, and the menu and the map still work.
void LoadPictures(Game& game, ChoiceScreen& screen) {
    if (screen.picturesLoaded || !game.animations || !game.archives) return;
    screen.picturesLoaded = true;
    screen.cache = game.animations;
    for (const PictureFile& file : kPictureFiles) {
        Animation* animation = game.animations->Get(game.archives->main, file.name, !file.mask);
        if (!animation) {
            std::fprintf(stderr, "tavolle: %s does not load\n", file.name);
            continue;
        }
        screen.pictures.*file.slot = animation;
        Surface* sheet = const_cast<Surface*>(animation->sheet());
        if (file.mask && !LoadMask(*sheet, game.archives->main, file.mask, false, false, false))
            std::fprintf(stderr, "tavolle: %s does not load\n", file.mask);
    }
}

// Both openings: the game goes back to normal play (auto and skip end) and remembers where
// it was, to return there once the player has decided.
void EnterChoosing(Game& game, std::uint32_t waitFor) {
    game.wait = waitFor;
    game.previousMode = game.mode;
    game.mode = mode::Normal;
}

// Both openings are kept as the newest automatic save, the menu or the map in it, so that a
// player can come back to the decision.
void SaveTheDecision(Game& game) {
    if (game.hooks.Attached(HookPoint::AutoSave)) {
        game.hooks.Run(HookPoint::AutoSave, game);
        return;
    }
    static bool told = false;
    if (!told) std::fprintf(stderr, "tavolle: the automatic save is not there yet\n");
    told = true;
}

void CreateMenu(Game& game, ChoiceScreen& screen) {
    LoadPictures(game, screen);
    ChoiceMenu::Record record{&game, &screen};
    auto* menu = static_cast<ChoiceMenu*>(AddTask(new ChoiceMenu, paramOf(&record)));
    screen.menu = menu && !menu->killed ? menu : nullptr; // an empty menu goes at once
}

void CreateMap(Game& game, ChoiceScreen& screen) {
    LoadPictures(game, screen);
    MapSelect::Record record{&game, &screen};
    screen.map = static_cast<MapSelect*>(AddTask(new MapSelect, paramOf(&record)));
}

// The decision is made and the screen gone: the script runs on, in normal play when the
// configuration asks for it after a choice, else in the mode it was in.
void LeaveChoosing(Game& game) {
    game.wait = wait::Run;
    if (game.config.normalModeAfterChoice != 0) {
        game.mode = mode::Normal;
        game.previousMode = mode::Normal;
    } else {
        game.mode = game.previousMode;
    }
}

void TrackPointer(Game& game, ChoiceScreen& screen) {
    const InputState& input = game.input;
    screen.pointerMoved =
        input.mouseX != screen.lastMouseX || input.mouseY != screen.lastMouseY || input.left != 0;
    screen.lastMouseX = input.mouseX;
    screen.lastMouseY = input.mouseY;
}

} // namespace

ChoiceScreen::~ChoiceScreen() {
    if (!cache) return;
    for (const PictureFile& file : kPictureFiles)
        if (Animation* animation = pictures.*file.slot) cache->Release(animation);
}

ChoiceMenu* OpenChoiceMenu(const Game& game) {
    const ChoiceScreen* screen = game.Find<ChoiceScreen>();
    return screen ? screen->menu : nullptr;
}

MapSelect* OpenMap(const Game& game) {
    const ChoiceScreen* screen = game.Find<ChoiceScreen>();
    return screen ? screen->map : nullptr;
}

void RegisterChoiceScreen(Game& game) {
    ChoiceScreen& screen = game.Keep<ChoiceScreen>();
    screen.history = &game.Keep<BacklogHistory>();
    game.commands.Register(kOpenChoice, [&screen](Game& g, const CommandCall&) {
        CreateMenu(g, screen);
        EnterChoosing(g, wait::Choice);
        SaveTheDecision(g);
        return 0;
    });
    game.commands.Register(kOpenMap, [&screen](Game& g, const CommandCall&) {
        CreateMap(g, screen);
        EnterChoosing(g, wait::Map);
        SaveTheDecision(g);
        (void)g.SaveConfiguration(); // a failure has told the player
        return 0;
    });
    // A game saved while the menu or the map was open shows it again, from the saved choice
    // texts and map position.
    game.hooks.Attach(HookPoint::GameLoaded, [&screen](Game& g) {
        if (g.wait == wait::Choice && !screen.menu) CreateMenu(g, screen);
        if (g.wait == wait::Map && !screen.map) CreateMap(g, screen);
    });
    game.waits.Register(wait::Choice, [&screen](Game& g) {
        if (screen.menu) return false;
        std::memset(g.state.choiceTexts, 0, sizeof g.state.choiceTexts);
        LeaveChoosing(g);
        return true;
    });
    game.waits.Register(wait::Map, [&screen](Game& g) {
        if (screen.map) return false;
        LeaveChoosing(g);
        return true;
    });
    // A new play (the return to the title) leaves no menu or map behind.
    game.hooks.Attach(HookPoint::NewPlay, [&screen](Game&) {
        if (screen.menu) screen.menu->Dismiss();
        if (screen.map) screen.map->Dismiss();
    });
    game.hooks.Attach(HookPoint::WindowsHidden, [&screen](Game&) {
        if (screen.menu) screen.menu->Action3();
        if (screen.map) screen.map->Action3();
    });
    game.hooks.Attach(HookPoint::WindowsShown, [&screen](Game&) {
        if (screen.menu) screen.menu->Action2();
        if (screen.map) screen.map->Action2();
    });
    game.hooks.Attach(HookPoint::ControlDispatch, [&screen](Game& g) { TrackPointer(g, screen); });
}

} // namespace tavolle
