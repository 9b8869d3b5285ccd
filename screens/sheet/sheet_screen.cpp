/*
 * Connects the page to the game's modes, the control board and the input. RegisterSheetScreen has
 * to come first: it keeps the SheetScreen that the other functions look up, and CreateEventSheet
 * then gives it its page. The opening mode opens the page and waits until it is shown; the sheet
 * mode waits for a cancel and hands over to the windows while the page slides out by itself. In
 * between, the board's openPage points at the SheetScreen, through which scrolling reaches the
 * page.
 */
#include "screens/sheet/sheet_screen.h"

#include "controls/control_board.h"
#include "controls/control_kinds.h"
#include "controls/event_card.h"
#include "game/game.h"
#include "game/modes.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "resources/data_tables.h"
#include "screens/sheet/event_sheet.h"
#include "screens/sheet/sheet_rules.h"
#include "sound/channels/sound_channels.h"
#include "tasks/task_manager.h"

namespace tavolle {
namespace {

using namespace controls;
using namespace sheet;

constexpr int kSelectSound = 1, kCancelSound = 2;

// The screen's state for the whole run: the page, and the page's scrolling for the dispatch.
class SheetScreen final : public OpenPage {
  public:
    explicit SheetScreen(Game& game) : game_(game) {}

    // Null until CreateEventSheet has added the page, so users have to check it.
    EventSheet* page = nullptr;

    void Opened() {
        ControlBoard* board = game_.Find<ControlBoard>();
        if (!board) return;
        board->openPage = this;
        if (board->menuBars.show) board->menuBars.show();
    }
    void Close() {
        if (page) page->Action1();
        ControlBoard* board = game_.Find<ControlBoard>();
        if (!board) return;
        // If another page has taken the place in the meantime, it is left there.
        if (board->openPage == this) board->openPage = nullptr;
        if (board->menuBars.hide) board->menuBars.hide();
    }
    void ClickTab(int id) {
        // Tabs do nothing during either slide, and the sound is played only for a tab that was
        // accepted.
        if (!page || !page->shown()) return;
        const int target = QuarterTabTarget(id);
        if (target < 0) return;
        page->ScrollTo(target);
        if (game_.channels) game_.channels->playSystemEffect(kSelectSound);
    }

    // A cell brought into the band by the keys: its row near the band's top.
    void ScrollPageTo(int id) override {
        if (!page || id < id::FirstCell || id > id::LastCell) return;
        const int y = game_.tables.events[id - id::FirstCell].buttonY;
        constexpr int kCellHeight = 44, kFromTop = 220;
        // A cell wholly inside the band moves nothing. Otherwise a cell at row 900 takes the page
        // to 680, which puts it 220 rows below the band's top; near the page's ends ScrollTo
        // clamps this.
        if (y >= page->position() && y + kCellHeight <= page->position() + kBandHeight) return;
        page->ScrollTo(y - kFromTop);
    }
    void WheelList(int direction) override {
        // The sum may run past either end, since ScrollTo clamps it.
        if (page) page->ScrollTo(page->position() + direction * kWheelStep);
    }
    void PageList(int direction) override {
        if (page) page->ScrollTo(page->position() + direction * kBandHeight);
    }
    void DragList(int position) override {
        if (page) page->ScrollTo(position);
    }
    void SliderMoved(int) override {}
    bool StepKeyCapture() override { return false; }

  private:
    Game& game_;
};

bool Cancelled(const InputState& input) {
    return (input.right & MousePressed) || (input.triggered & InputFunctionB);
}

void OpenSheet(SheetScreen& screen) {
    if (!screen.page) return;
    screen.page->Open();
    screen.Opened();
}

// Once the page has slid in it takes the game.
void StepOpening(Game& game, SheetScreen& screen) {
    // If the page did not open, or was closed and hidden before this step, the game goes back
    // instead of waiting for ever.
    if (!screen.page || !screen.page->open()) return game.modes.Return(game);
    if (screen.page->shown()) game.mode = mode::EventSheet;
}

// A right click or FunctionB closes the sheet; the windows come back.
void StepSheet(Game& game, SheetScreen& screen) {
    if (game.input.flushRequest || !Cancelled(game.input)) return;
    // Close only starts the slide out; the mode changes in this same step and does not wait for
    // the page to be hidden.
    screen.Close();
    if (game.channels) game.channels->playSystemEffect(kCancelSound);
    game.modes.Open(game, mode::WindowsReshowing);
}

} // namespace

void RegisterSheetScreen(Game& game) {
    SheetScreen& screen = game.Keep<SheetScreen>(game);
    ControlBoard& board = game.Keep<ControlBoard>();
    // The handlers hold a reference to the screen, so it has to outlive them.
    board.OnClick(id::FirstSheetTab, id::LastSheetTab,
                  [&screen](int id, bool) { screen.ClickTab(id); });
    // The cells only show their cards.
    board.OnClick(id::FirstCell, id::LastCell, [](int, bool) {});
    game.modes.Register(mode::EventSheetOpening,
                        {.open = [&screen](Game&) { OpenSheet(screen); },
                         .step = [&screen](Game& g) { StepOpening(g, screen); }});
    game.modes.Register(mode::EventSheet, {.step = [&screen](Game& g) { StepSheet(g, screen); }});
}

Task* CreateEventSheet(Game& game) {
    SheetScreen* screen = game.Find<SheetScreen>();
    if (!screen) return nullptr;
    screen->page = static_cast<EventSheet*>(AddTask(new EventSheet(game)));
    return screen->page;
}

bool CanOpenEventSheet(const Game& game) {
    const SheetScreen* screen = game.Find<SheetScreen>();
    // A page sliding out is still open, so the answer stays false until it is hidden.
    return screen && screen->page && !screen->page->open();
}

bool EventSheetOpen(const Game& game) {
    const SheetScreen* screen = game.Find<SheetScreen>();
    return screen && screen->page && screen->page->open();
}

void CloseEventSheet(Game& game) {
    // Unlike StepSheet, this plays no cancel sound and leaves the game's mode as it is.
    if (SheetScreen* screen = game.Find<SheetScreen>(); screen && EventSheetOpen(game))
        screen->Close();
}

Task* ShowEventCellCard(Game& game, int id, int x, int y) {
    const SheetScreen* screen = game.Find<SheetScreen>();
    if (!screen || !screen->page || id < id::FirstCell || id > id::LastCell) return nullptr;
    const SheetCell* cell = screen->page->cell(id - id::FirstCell);
    // A destination that was only offered has cardEvent -1 and shows no card; a replaced one shows
    // its replacement's card if that event exists.
    if (!cell || cell->look().cardEvent < 0) return nullptr;
    return ShowEventCard(game, x, y, cell->look().cardEvent, false);
}

} // namespace tavolle
