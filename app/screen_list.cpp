// The one list of registrations: a new screen adds its Register call here (and its library
// to screens/), nothing else of the application changes.

#include "app/screen_list.h"

#include "app/game_controls.h"
#include "app/save_participants.h"
#include "game/play.h"
#include "game/script_pictures.h"
#include "screens/backlog/backlog_screen.h"
#include "screens/bars/bars_screen.h"
#include "screens/choice/choice_screen.h"
#include "screens/config/config_screen.h"
#include "screens/day/day_screen.h"
#include "screens/ending/ending_screen.h"
#include "screens/extra/extra_screen.h"
#include "screens/message/message_screen.h"
#include "screens/movie/movie_screen.h"
#include "screens/saves/saves_screen.h"
#include "screens/scene/scene_screen.h"
#include "screens/sheet/sheet_screen.h"
#include "screens/title/title_screen.h"

namespace tavolle {

// The order of the calls matters: the two Connect functions look up screens registered above them,
// and hooks are attached in the order of this list.
void RegisterScreens(Game& game) {
    RegisterPlayCommands(game);
    RegisterStoryCommands(game);
    RegisterSoundCommands(game);
    RegisterTransitionCommands(game);
    RegisterScriptPictures(game);
    RegisterScreenMotion(game);
    RegisterPlayModes(game);
    RegisterBarsScreen(game);
    RegisterMessageScreen(game);
    // Needs the message screen registered just before; if it were not found, neither the saving
    // nor the loading hook would be attached.
    ConnectMessageSaves(game);
    RegisterSceneScreen(game);
    RegisterMovieScreen(game);
    RegisterDayScreen(game);
    RegisterEndingScreen(game);
    RegisterChoiceScreen(game);
    RegisterConfigScreen(game);
    RegisterSheetScreen(game);
    RegisterSavesScreen(game);
    RegisterBacklogScreen(game);
    RegisterControls(game);
    RegisterTitleScreen(game);
    RegisterExtraScreen(game, ShowSoundBar);
    // Comes after the saves and message screens, which it looks up. Ahead of RegisterSavesScreen
    // it would find no saves screen and return with no callback set and no automatic save
    // attached.
    ConnectSaves(game);
}

} // namespace tavolle
