#include "screens/bars/bars_screen.h"

#include "controls/control_board.h"
#include "controls/dispatch.h"
#include "game/game.h"
#include "game/hooks.h"
#include "game/modes.h"
#include "resources/archive_plan.h"
#include "screens/bars/bars.h"
#include "screens/bars/confirmation.h"
#include "screens/bars/message_box.h"
#include "sound/channels/sound_channels.h"
#include "tasks/task_manager.h"

namespace tavolle {
namespace {

enum Command : int {
    kEnableBars = 10,
    kDisableBars = 11,
};

constexpr int kTitleFade = 50;
constexpr int kExitFade = 200;
constexpr int kGoodbyeVoice = 14;

template <class Bar> Bar* AddBar(Bar* bar) {
    return static_cast<Bar*>(AddTask(bar, 0));
}

// Start-up's permanent bars, in the order they are drawn.
void CreateBars(Game& game, BarsScreen& bars) {
    if (!game.tasks) return;
    bars.controlBar = AddBar(new EdgeBar(game, BarKind::Control));
    bars.systemBar = AddBar(new MenuBar(game, BarKind::System));
    bars.autoModeBar = AddBar(new EdgeBar(game, BarKind::AutoMode));
    bars.soundBar = AddBar(new MenuBar(game, BarKind::Sound));
    bars.saveBar = AddBar(new EdgeBar(game, BarKind::Save));
    bars.tabBar = AddBar(new TabBar(game));
}

// The menus the two questions are asked from.
constexpr std::uint32_t kMenuModes = mode::Config | mode::EventSheet | mode::SaveMenu;

void CloseOpenMenu(Game& game, BarsScreen& bars) {
    if (bars.closeMenu && (bars.askedFrom & kMenuModes)) bars.closeMenu(game);
    HideMenuBars(game);
}

// The return-to-title and exit questions: nothing while the window waits; no goes back to the
// menu that asked; yes closes that menu and leaves the play, fading out over `fade` frames.
bool LeavesThePlay(Game& game, int fade) {
    BarsScreen& bars = *game.Find<BarsScreen>();
    if (bars.confirmation.current) return false;
    if (!bars.confirmation.answer) {
        game.mode = bars.askedFrom ? bars.askedFrom : mode::Normal;
        return false;
    }
    CloseOpenMenu(game, bars);
    game.FadeOutAll(fade);
    game.wait = wait::Stopped;
    return true;
}

void StepTitleConfirm(Game& game) {
    if (LeavesThePlay(game, kTitleFade)) game.mode = mode::ReturningToTitle;
}

void StepExitConfirm(Game& game) {
    if (!LeavesThePlay(game, kExitFade)) return;
    if (game.channels) game.channels->playSystemVoice(kGoodbyeVoice);
    game.mode = mode::Ending;
}

} // namespace

void RegisterBarsScreen(Game& game) {
    BarsScreen& bars = game.Keep<BarsScreen>();
    game.Keep<controls::ControlBoard>(); // the buttons go on the board as they are made
    game.commands.Register(kEnableBars, [&bars](Game&, const CommandCall&) {
        bars.enabled = true;
        return 0;
    });
    game.commands.Register(kDisableBars, [&bars](Game&, const CommandCall&) {
        bars.enabled = false;
        return 0;
    });
    CreateBars(game, bars);
    game.modes.Register(mode::TitleConfirm, {.step = StepTitleConfirm});
    game.modes.Register(mode::ExitConfirm, {.step = StepExitConfirm});
    // The play is over: whatever was hovered lets go, with its help chip.
    game.hooks.Attach(HookPoint::SceneEnd, [](Game& g) {
        if (auto* board = g.Find<controls::ControlBoard>(); board && board->dispatch)
            board->dispatch->ClearHover();
    });
    // A new play leaves the switch as the script set it: the title's entry switches the bars
    // off itself. A loaded game is a story in play, saved through the bars or at one of its
    // decisions: its bars come out, even when the load was made from the title, whose entry
    // had switched them off.
    game.hooks.Attach(HookPoint::GameLoaded, [&bars](Game&) { bars.enabled = true; });
}

bool BarsEnabled(const Game& game) {
    const BarsScreen* bars = game.Find<BarsScreen>();
    return bars && bars->enabled;
}

Task* BarTask(const Game& game, BarKind kind) {
    const BarsScreen* bars = game.Find<BarsScreen>();
    if (!bars) return nullptr;
    switch (kind) {
    case BarKind::Control:
        return bars->controlBar;
    case BarKind::AutoMode:
        return bars->autoModeBar;
    case BarKind::Save:
        return bars->saveBar;
    case BarKind::System:
        return bars->systemBar;
    case BarKind::Sound:
        return bars->soundBar;
    case BarKind::Tab:
        return bars->tabBar;
    }
    return nullptr;
}

void ToggleBarPin(Game& game, BarKind kind) {
    if (auto* bar = dynamic_cast<EdgeBar*>(BarTask(game, kind))) bar->TogglePin();
}

void ShowMenuBars(Game& game) {
    BarsScreen* bars = game.Find<BarsScreen>();
    if (!bars) return;
    if (bars->systemBar) bars->systemBar->Show();
    if (bars->tabBar) bars->tabBar->ShowTabs();
}

void HideMenuBars(Game& game) {
    BarsScreen* bars = game.Find<BarsScreen>();
    if (!bars) return;
    if (bars->systemBar) bars->systemBar->Action1();
    if (bars->tabBar && bars->tabBar->state != 0) bars->tabBar->Action1();
}

void ShowSoundBar(Game& game, bool shown) {
    BarsScreen* bars = game.Find<BarsScreen>();
    if (!bars || !bars->soundBar) return;
    if (shown)
        bars->soundBar->Show();
    else
        bars->soundBar->Action1();
}

// ---- the confirmations and the message box

bool OpenConfirmation(Game& game, ConfirmKind kind) {
    BarsScreen* bars = game.Find<BarsScreen>();
    if (!bars || !game.tasks) return false;
    if (bars->confirmation.current) return false; // one question at a time
    bars->askedFrom = game.mode;
    bars->confirmation.answer = false;
    const int record[2] = {0, static_cast<int>(kind)};
    AddTask(new CheckWindow(game, bars->confirmation), paramOf(&record));
    return true;
}

bool ConfirmationOpen(const Game& game) {
    const BarsScreen* bars = game.Find<BarsScreen>();
    return bars && bars->confirmation.current;
}

bool ConfirmationAnswer(const Game& game) {
    const BarsScreen* bars = game.Find<BarsScreen>();
    return bars && bars->confirmation.answer;
}

Task* OpenMessageBox(Game& game, std::string_view gbkText) {
    if (!game.tasks) return nullptr;
    MessageBoxRecord record{gbkText, game.archives ? &game.archives->main : nullptr};
    return AddTask(new MessageBoxTask, paramOf(&record));
}

} // namespace tavolle
