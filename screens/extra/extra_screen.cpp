#include "screens/extra/extra_screen.h"

#include "controls/control_board.h"
#include "controls/control_kinds.h"
#include "game/game.h"
#include "game/modes.h"
#include "screens/extra/extra_mode.h"
#include "tasks/task_manager.h"

namespace tavolle {
namespace {

using extra::ExtraMode;
using extra::ExtraRegistry;
using extra::Page;

// The title screen opens the mode of a page: the extra mode starts on that page.
void Open(Game& game, Page page) {
    ExtraRegistry* registry = game.Find<ExtraRegistry>();
    if (!registry || registry->mode || !game.tasks) return;
    AddNewTask<ExtraMode>(0, game, page);
}

} // namespace

void RegisterExtraScreen(Game& game, std::function<void(Game&, bool)> showSoundBar) {
    ExtraRegistry& registry = game.Keep<ExtraRegistry>();
    registry.showSoundBar = std::move(showSoundBar);
    for (const Page page : {Page::Pictures, Page::Music, Page::Replay})
        game.modes.Register(extra::ModeOf(page), {.open = [page](Game& g) { Open(g, page); }});
    // The viewer is the album's: its steps are the extra mode's own.
    game.modes.Register(mode::PictureViewer, {});
    controls::ControlBoard& board = game.Keep<controls::ControlBoard>();
    board.OnClick(controls::id::FirstMusicButton, controls::id::LastExtraTab,
                  [&registry](int id, bool) {
                      if (registry.mode) registry.mode->ClickControl(id);
                  });
}

extra::ExtraMode* FindExtraMode(const Game& game) {
    const ExtraRegistry* registry = game.Find<ExtraRegistry>();
    return registry ? registry->mode : nullptr;
}

} // namespace tavolle
