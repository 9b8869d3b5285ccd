/*
 * Joins the control dispatcher to the game: it answers the dispatcher's questions from the game's
 * mode, wait and frame state, and turns clicks, scrolls and menu requests into mode changes and
 * calls on the screens. RegisterControls puts the board and the host into the game's context and
 * hooks Frame into each frame's control step. A click goes first to a handler registered on the
 * board, then to the bar code, which acts through BarActions and from there back on the same host.
 * The board is the shared state: control tasks by id, the open page, the list handlers and the
 * current hover aid.
 */
#include "app/game_controls.h"

#include "controls/bar_actions.h"
#include "controls/control_board.h"
#include "controls/control_table.h"
#include "controls/dispatch.h"
#include "controls/help_chip.h"
#include "controls/pointer_task.h"
#include "controls/scroll_bar.h"
#include "controls/system_pointer.h"
#include "game/backlog.h"
#include "game/command_table.h"
#include "game/game.h"
#include "game/info_line.h"
#include "game/modes.h"
#include "game/system_animations.h"
#include "graphics/animation.h"
#include "graphics/animation_cache.h"
#include "graphics/cel.h"
#include "graphics/surface.h"
#include "persist/config.h"
#include "persist/slot_headers.h"
#include "resources/archive_plan.h"
#include "resources/data_tables.h"
#include "screens/bars/bars_screen.h"
#include "screens/bars/confirmation.h"
#include "screens/choice/choice_menu.h"
#include "screens/choice/choice_screen.h"
#include "screens/choice/map_select.h"
#include "screens/config/config_screen.h"
#include "screens/message/message_screen.h"
#include "screens/saves/saves_screen.h"
#include "screens/sheet/sheet_screen.h"
#include "sound/channels/sound_channels.h"
#include "tasks/task_manager.h"
#include "text/backlog_history.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <string>

namespace tavolle {
namespace {

using namespace controls;

constexpr std::string_view kPointerPictures = "Mouse.ani";
constexpr int kHelpChipLayer = 6;
// The script commands that show and hide the pointer.
constexpr int kShowPointer = 8, kHidePointer = 9;

// Says once on standard error that a part of the game the player asked for is not there yet.
void NotYet(std::string_view what) {
    // The set lives as long as the process and insert reports false for a name it already holds,
    // so a wheel turned for many frames over a missing list prints one line, not one a frame.
    static std::set<std::string, std::less<>> said;
    if (said.insert(std::string(what)).second)
        std::fprintf(stderr, "tavolle: the %.*s is not there yet\n", static_cast<int>(what.size()),
                     what.data());
}

// Start-up's permanent screen tasks, in the order it creates them (the message window's
// marks are the message screen's own, made with its first window).
struct PermanentTasks {
    Task* configMenu = nullptr;
    Task* eventSheet = nullptr;
};

// GameControls holds a BarActions by value and BarActions calls back into GameControls, so the
// name is declared here and the BarActions methods that use it are defined below both classes.
class GameControls;

// Translates the dispatcher's bar names into the bars screen's own. The switch has no default, so
// a compiler can warn when a new Bar lacks its case; the last return serves only values outside
// the enumeration.
BarKind BarKindOf(Bar bar) {
    switch (bar) {
    case Bar::Top:
        return BarKind::Control;
    case Bar::Save:
        return BarKind::Save;
    case Bar::Auto:
        return BarKind::AutoMode;
    }
    return BarKind::Control;
}

// What the bars' clicks do, through the game.
class BarActions final : public BarActionHost {
  public:
    explicit BarActions(GameControls& controls) : controls_(controls) {}

    std::uint32_t Mode() const override;
    void SetMode(std::uint32_t m) override;
    void SetPreviousMode(std::uint32_t m) override;
    bool FunctionAHeld() const override;
    void ShowInfo(std::string_view gbk, bool isError) override;
    void PlaySystemSound(int number) override;
    void PlaySystemVoice(int number) override;
    void RequestFlush() override;
    void HideWindows() override;
    void TogglePin(Bar bar) override;
    void ResetAutoCounter() override;
    bool ChoiceOpen() const override;
    bool MapOpen() const override;
    bool ReplayRunning() const override;
    bool SkipRefused() const override;
    bool ReplayVoice() override { return false; } // no message has a voice yet
    bool OpenBacklog() override;
    bool OpenSaveMenu(bool load) override;
    bool OpenEventSheet() override;
    bool OpenConfigMenu() override;
    void CloseMenu() override;
    bool ScrollList(int direction) override;
    bool BacklogShown() const override;
    int SaveListPosition() const override;
    bool LoadMenuOpen() const override;
    // A slot number outside the table counts as empty, so slotHeaders is not indexed out of range:
    // -1 and kSlotCount both give true.
    bool SlotEmpty(int slot) const override {
        return slot < 0 || slot >= kSlotCount || slotHeaders[slot].empty();
    }
    bool Confirm(Confirmation what, int slot) override;
    void StartSliderDrag(int id, int how) override;

  private:
    GameControls& controls_;
};

class GameControls final : public DispatchHost {
  public:
    // Both members receive this object while it is still being built; BarActions merely stores the
    // reference. The board then points at dispatch_, which lives inside this object, so the object
    // must not be moved or go while the board's pointer is in use.
    GameControls(Game& game, ControlBoard& board)
        : game_(game), board_(board), bars_(*this), dispatch_(*this) {
        board_.dispatch = &dispatch_;
    }

    Game& game() { return game_; }
    // Whichever menu is open closes (before the game returns to the title or ends).
    void CloseMenu() {
        // The first open menu in this order is closed and ends the call; with none open nothing
        // happens. No mode is opened here, unlike BarActions::CloseMenu, because the caller is
        // leaving the play anyway.
        if (SaveMenuOpen(game_)) return CloseSaveMenu(game_);
        if (EventSheetOpen(game_)) return CloseEventSheet(game_);
        if (ConfigMenuOpen(game_)) return CloseConfigMenu(game_);
    }
    ControlDispatch& dispatch() { return dispatch_; }
    PermanentTasks permanent;
    PointerTask* pointer = nullptr;
    BacklogHistory* history = nullptr;

    // Step 7 of the frame.
    void Frame() {
        // Set anew every frame and before the dispatch, so moving the mouse or leaving auto mode
        // takes the hiding back in that same frame.
        if (pointer) pointer->SetHideWhenIdle(game_.mode == mode::Auto && !PointerMoved());
        dispatch_.Dispatch();
    }

    std::uint32_t Mode() const override { return game_.mode; }
    std::uint32_t WaitState() const override { return game_.wait; }
    ConfigRecord& Configuration() override { return game_.config; }
    const InputState& Input() const override { return game_.input; }
    bool PointerMoved() const override { return game_.frame.pointerMoved; }
    std::uint32_t ActionWord() const override { return game_.frame.actions; }
    Task* ControlTask(int id) const override { return board_.at(id); }

    // Configuration controls take their place from the control table and event cells from their
    // event record, so both have a place even without a task on the board. The cell ids run
    // parallel to the events table: FirstCell + 3 reads events[3]. Other ids use their task's
    // position, or a default point without one.
    PagePoint PagePlace(int id) const override {
        if (id >= id::FirstConfig && id <= id::LastConfig) return {Control(id).x, Control(id).y};
        if (id >= id::FirstCell && id <= id::LastCell) {
            const EventRecord& cell = game_.tables.events[id - id::FirstCell];
            return {cell.buttonX, cell.buttonY};
        }
        Task* task = board_.at(id);
        return task ? PagePoint{task->GetX(), task->GetY()} : PagePoint{};
    }

    // The area a control covers now, from its current animation cel when there is one, else from
    // its surface: a 32 by 16 surface at (100, 50) gives {100, 50, 132, 66}. A task with neither
    // gives an empty rectangle at its position, and an id without a task a default one.
    Rect ScreenRect(int id) const override {
        Task* task = board_.at(id);
        if (!task) return {};
        const int x = task->GetX(), y = task->GetY();
        if (task->animation) {
            if (const Cel* cel = task->animation->CelAt(task->motion, task->frame))
                return cel->ScreenRect(x, y);
        }
        if (task->surface) return {x, y, x + task->surface->width(), y + task->surface->height()};
        return {x, y, x, y};
    }

    // The cast gives null both when no task stands under the id and when the task is of another
    // type, so callers need one test only.
    ScrollBar* OpenScrollBar() const override {
        return dynamic_cast<ScrollBar*>(board_.at(id::ScrollBar));
    }

    void PlaySystemSound(int number) override {
        if (game_.channels) game_.channels->playSystemEffect(number);
    }

    void ShowHoverAid(int id, const HoverAid& aid) override {
        // The old aid goes first, because the board remembers a single one; setting hoverAid over
        // a live aid would leave nothing to close it by.
        CloseHoverAid();
        if (aid.shows == HoverShows::SaveCard) {
            board_.hoverAid = ShowSlotCard(game_, id, PointerMoved());
            return;
        }
        if (aid.shows == HoverShows::EventPopup) {
            board_.hoverAid = ShowEventCellCard(game_, id, aid.x, aid.y);
            return;
        }
        // The table may be shorter than the chip's index, as when the system animations were not
        // loaded; the chip then gets null for its frames.
        const Animation* frames = game_.systemAnimations.size() > system_animation::HelpChip
                                      ? game_.systemAnimations[system_animation::HelpChip]
                                      : nullptr;
        // The record is a local variable and the task receives only its address, so the chip must
        // take what it needs before this method returns.
        HelpChipRecord record{aid.x, aid.y, HelpText(id)};
        Task* chip = AddTask(new HelpChip(frames), paramOf(&record));
        if (chip) chip->layer = kHelpChipLayer;
        board_.hoverAid = chip;
    }
    // The pointer is cleared after the aid is told to go, so a second call does nothing instead of
    // reaching a task that may no longer exist.
    void CloseHoverAid() override {
        if (board_.hoverAid) board_.hoverAid->Action1();
        board_.hoverAid = nullptr;
    }

    // The qualification is needed: inside the class the plain name finds this member, which takes
    // no argument, and the call would not compile. The same holds for BarsEnabled and BarTask
    // below.
    bool ConfirmationOpen() const override { return tavolle::ConfirmationOpen(game_); }
    bool BacklogOpen() const override { return game_.mode == mode::Backlog; }
    bool ChoiceOpen() const override { return (game_.wait & wait::Choice) != 0; }
    bool MapOpen() const override { return (game_.wait & wait::Map) != 0; }
    bool BarsEnabled() const override { return tavolle::BarsEnabled(game_); }
    bool ReplayRunning() const override { return game_.title.ReplayRunning(); }
    bool BacklogHasEntries() const override { return history && !history->empty(); }

    // Asks the bar's task to come out through Action4, as WithdrawBar sends it back through
    // Action5. A bar without a task is passed over silently.
    void RequestBar(Bar bar) override {
        if (Task* task = BarTask(bar)) task->Action4();
    }
    void WithdrawBar(Bar bar) override {
        if (Task* task = BarTask(bar)) task->Action5();
    }

    // The choice methods look the open menu up afresh on each call and keep no pointer to it, so a
    // menu closed in between is simply not found: the commands then do nothing and the questions
    // answer false.
    void ChoiceSelectFirst() override {
        if (ChoiceMenu* menu = OpenChoiceMenu(game_)) menu->SelectFirst();
    }
    void ChoiceSelectLast() override {
        if (ChoiceMenu* menu = OpenChoiceMenu(game_)) menu->SelectLast();
    }
    void ChoiceSelectCurrentIndex() override {
        if (ChoiceMenu* menu = OpenChoiceMenu(game_)) menu->SelectIndex();
    }
    bool ChoiceMove(int delta) override {
        ChoiceMenu* menu = OpenChoiceMenu(game_);
        return menu && menu->Move(delta);
    }
    bool ChoiceHasCurrent() const override {
        const ChoiceMenu* menu = OpenChoiceMenu(game_);
        return menu && menu->current() >= 0;
    }
    void ChoiceUnhighlight() override {
        if (ChoiceMenu* menu = OpenChoiceMenu(game_)) menu->Unhighlight();
    }
    int MapPlace() const override {
        // Within this class the plain name MapSelect means the method below, so the screen's type
        // has to be written with its namespace. Without an open map the place is -1.
        const tavolle::MapSelect* map = OpenMap(game_);
        return map ? map->current() : -1;
    }
    void MapSelect(int place) override {
        if (tavolle::MapSelect* map = OpenMap(game_)) map->Select(place);
    }
    void MapUnhighlight() override {
        if (tavolle::MapSelect* map = OpenMap(game_)) map->Unhighlight();
    }
    bool MapHover(int x, int y) override {
        tavolle::MapSelect* map = OpenMap(game_);
        return map && map->Hover(x, y);
    }

    int SaveListPosition() const override { return game_.config.saveListPosition; }
    // The position is limited to 0 to 99 (105 becomes 99) and kept in the configuration, so it
    // holds with no scroll bar on screen; an open bar is given the limited value, not the one
    // asked for.
    void ScrollSaveList(int position) override {
        game_.config.saveListPosition = std::clamp(position, 0, 99);
        if (ScrollBar* bar = OpenScrollBar()) bar->SetPosition(game_.config.saveListPosition);
    }
    void ScrollPageTo(int id) override {
        if (board_.openPage) return board_.openPage->ScrollPageTo(id);
        NotYet(OpenList());
    }
    // The list arrows move an open screen's list as the wheel does; false without one.
    bool WheelOpenList(int direction) {
        // An open page comes before the handlers on the board. True means that a list took the
        // wheel, not that it moved: a page already at its end still gives true.
        if (board_.openPage) {
            board_.openPage->WheelList(direction);
            return true;
        }
        if (!board_.list.wheel) return false;
        board_.list.wheel(direction);
        return true;
    }
    void WheelList(int direction) override {
        if (board_.openPage) return board_.openPage->WheelList(direction);
        if (board_.list.wheel) return board_.list.wheel(direction);
        NotYet(OpenList());
    }
    void PageList(int direction) override {
        if (board_.openPage) return board_.openPage->PageList(direction);
        if (board_.list.page) return board_.list.page(direction);
        NotYet(OpenList());
    }
    void DragList(int position) override {
        // The save list is tested before the open page because its position belongs to the
        // configuration and not to a page. Either the mode or the title's wait bit sends the drag
        // there.
        if (game_.mode == mode::SaveMenu || (game_.wait & wait::TitleSaveMenu))
            ScrollSaveList(position);
        else if (board_.openPage)
            board_.openPage->DragList(position);
        else if (board_.list.drag)
            board_.list.drag(position);
        else
            NotYet(OpenList());
    }

    void OpenBacklog() override { bars_.OpenBacklog(); }
    void CloseWindows() override {
        game_.input.flushRequest = true;
        // The play the windows come back to (the message screen owns the two window modes).
        if (game_.mode & mode::kStoryModes) game_.previousMode = game_.mode;
        // previousMode is noted before this call, while the mode is still that of the play. Called
        // outside a story mode, it keeps the value it had.
        game_.modes.Open(game_, mode::WindowsHidden);
    }
    void StartAuto() override {
        game_.input.flushRequest = true;
        game_.modes.Open(game_, mode::Auto);
    }

    void Click(int id, bool byKeyboard) override {
        // A handler registered on the board wins, even for an id within the bars' range.
        if (const ControlBoard::ClickHandler* handler = board_.ClickHandlerOf(id))
            return (*handler)(id, byKeyboard);
        // This relies on the bar controls' ids running without a gap from TopBarFirst to
        // PinAutoBar; a bar control numbered outside that range would only be reported as not
        // there yet.
        if (id >= id::TopBarFirst && id <= id::PinAutoBar) return ClickBarControl(bars_, id);
        NotYet(ScreenOf(id));
    }
    void Cancel(int id) override {
        const int k = Control(id).kind;
        // A cancel on a save row loads it quickly, but only during the story; in the save menu
        // this line does nothing with it. Kinds other than the rows and the top bar ignore the
        // cancel.
        if (k == kind::SaveRow && (game_.mode & mode::kStoryModes)) return QuickLoadRow(bars_, id);
        if (k == kind::TopBar) {
            // The hover is dropped before the bar is sent away, so that no control of a leaving
            // bar stays the hovered one.
            dispatch_.ClearHover();
            WithdrawBar(Bar::Top);
        }
    }
    void SliderMoved(int id) override {
        // The open page hears of every slider but the auto speed one, which is held back even
        // while a page is open.
        if (board_.openPage && id != id::AutoSpeed) board_.openPage->SliderMoved(id);
    }
    bool StepKeyCapture() override { return board_.openPage && board_.openPage->StepKeyCapture(); }

  private:
    Task* BarTask(Bar bar) const { return tavolle::BarTask(game_, BarKindOf(bar)); }
    // Names the list for NotYet's message only. The first matching mode decides, and the save menu
    // stands for whatever is left.
    const char* OpenList() const {
        if (game_.mode & mode::Config) return "config page";
        if (game_.mode & mode::EventSheet) return "event sheet";
        if (game_.mode & mode::Backlog) return "backlog";
        if (game_.mode & mode::kExtraModes) return "extra mode";
        return "save menu";
    }
    static const char* ScreenOf(int id) {
        switch (Control(id).kind) {
        case kind::EventCell:
            return "event sheet";
        case kind::Tab:
            return "tab bar";
        case kind::MusicRoom:
        case kind::ExtraTab:
            return "extra mode";
        default:
            return "config page";
        }
    }

    Game& game_;
    ControlBoard& board_;
    BarActions bars_;
    ControlDispatch dispatch_;
};

std::uint32_t BarActions::Mode() const {
    return controls_.game().mode;
}
void BarActions::SetMode(std::uint32_t m) {
    // The mode changes through the mode table's Open and not by writing the field; the previous
    // mode below is just noted, since nothing opens with it.
    controls_.game().modes.Open(controls_.game(), m);
}
void BarActions::SetPreviousMode(std::uint32_t m) {
    controls_.game().previousMode = m;
}
bool BarActions::FunctionAHeld() const {
    return (controls_.game().input.held & InputFunctionA) != 0;
}
void BarActions::ShowInfo(std::string_view gbk, bool isError) {
    controls_.game().ShowInfo(gbk, isError);
}
void BarActions::PlaySystemSound(int number) {
    controls_.PlaySystemSound(number);
}
void BarActions::PlaySystemVoice(int number) {
    if (controls_.game().channels) controls_.game().channels->playSystemVoice(number);
}
void BarActions::RequestFlush() {
    controls_.game().input.flushRequest = true;
}
void BarActions::ResetAutoCounter() {
    if (MessageScreen* message = FindMessageScreen(controls_.game())) message->autoCounter = 0;
}
void BarActions::TogglePin(Bar bar) {
    ToggleBarPin(controls_.game(), BarKindOf(bar));
}
bool BarActions::ChoiceOpen() const {
    return controls_.ChoiceOpen();
}
bool BarActions::MapOpen() const {
    return controls_.MapOpen();
}
bool BarActions::ReplayRunning() const {
    return controls_.game().title.ReplayRunning();
}
bool BarActions::SkipRefused() const {
    // The same test by which the controller's UpdateSkipFlag clears the skip flag. The two must
    // agree, else a click could start a skip mode in which nothing is skipped.
    return controls_.game().config.skipReadOnly && !controls_.game().IsCurrentSceneRead();
}
void BarActions::HideWindows() {
    HideMessageWindows(controls_.game());
}

// The windows and the information line go, and the backlog opens over the scene; its cancel
// brings the windows back and returns to the play it was opened from.
bool BarActions::OpenBacklog() {
    // Checked before anything changes: with an empty history the windows stay, the mode stays and
    // the caller gets false.
    if (!controls_.BacklogHasEntries()) return false;
    Game& game = controls_.game();
    HideMessageWindows(game);
    CloseInfo();
    // Only a story mode is noted as the one to return to; from any other mode previousMode keeps
    // its earlier value.
    if (game.mode & mode::kStoryModes) game.previousMode = game.mode;
    game.modes.Open(game, mode::Backlog);
    return true;
}
bool BarActions::ScrollList(int direction) {
    Game& game = controls_.game();
    if (controls_.WheelOpenList(direction)) return true;
    // The saved games' list scrolls during the story as well as in the save menu. In other modes
    // the missing list is reported, and true ends the matter for the caller.
    if ((game.mode & (mode::kStoryModes | mode::SaveMenu)) == 0) {
        NotYet("list");
        return true;
    }
    const int position = controls_.SaveListPosition();
    const int next = std::clamp(position + direction, 0, 99);
    // False tells the caller that the list stood at its end already: from 98 a step of 3 goes to
    // 99 and gives true, the next step stays at 99 and gives false.
    if (next == position) return false;
    controls_.ScrollSaveList(next);
    return true;
}
void BarActions::StartSliderDrag(int id, int how) {
    // The value 2 means a drag by the keys; any other value counts as a drag by the mouse.
    controls_.dispatch().StartSliderDrag(id, how == 2 ? ControlDispatch::SliderDrag::Keys
                                                      : ControlDispatch::SliderDrag::Mouse);
}
bool BarActions::OpenSaveMenu(bool load) {
    return PrepareSaveMenu(controls_.game(), load);
}
bool BarActions::LoadMenuOpen() const {
    return tavolle::LoadMenuOpen(controls_.game());
}
bool BarActions::OpenEventSheet() {
    // The answer is that of CanOpenEventSheet; unlike OpenBacklog, this method opens no mode
    // itself.
    return CanOpenEventSheet(controls_.game());
}
// The menu bar's close button: the open menu closes as a right click closes it.
void BarActions::CloseMenu() {
    Game& game = controls_.game();
    // The saves and configuration screens have their own way of leaving. The event sheet is closed
    // here, and the mode opened after it brings the message windows back. With no menu open
    // nothing happens.
    if (SaveMenuOpen(game)) return LeaveSaveMenu(game);
    if (game.mode == mode::Config) return LeaveConfigMenu(game);
    if (game.mode != mode::EventSheet) return;
    CloseEventSheet(game);
    game.modes.Open(game, mode::WindowsReshowing);
}
bool BarActions::OpenConfigMenu() {
    return tavolle::OpenConfigMenu(controls_.game());
}
bool BarActions::BacklogShown() const {
    return controls_.BacklogOpen();
}
int BarActions::SaveListPosition() const {
    return controls_.SaveListPosition();
}
// Saves and loads ask through the saves screen, which reads a slot to be loaded first; the
// return to the title and the end of the game have no window yet.
// A save or load is the saves screen's (it asks its yes/no window and remembers the slot); the
// return to the title and the exit ask the bars screen's windows.
bool BarActions::Confirm(Confirmation what, int slot) {
    Game& game = controls_.game();
    // The slot matters to saving and loading only. The default takes every other value, so a new
    // kind of confirmation without its own case would ask about the return to the title.
    switch (what) {
    case Confirmation::Save:
        return AskToSave(game, slot);
    case Confirmation::Load:
        return AskToLoad(game, slot);
    case Confirmation::Exit:
        return OpenConfirmation(game, ConfirmKind::Exit);
    default:
        return OpenConfirmation(game, ConfirmKind::ReturnToTitle);
    }
}

// The mouse pointer of the configured type, on the top layer.
PointerTask* CreatePointer(Game& game) {
    Animation* pictures = game.animations && game.archives
                              ? game.animations->Get(game.archives->main, kPointerPictures, true)
                              : nullptr;
    // The desktop's pointer is kept in the game's context rather than in the task, which is where
    // the controller's ToggleBossScreen finds it to show it over the cover screen.
    auto* pointer = new PointerTask(pictures, &game.Keep<SystemPointer>(game.window));
    // Null when the task could not be added; the users of GameControls::pointer in this code
    // therefore test it first.
    if (!AddTask(pointer, game.config.cursorType)) return nullptr;
    pointer->SetTag(game.config.cursorType);
    return pointer;
}

void CreatePermanentTasks(Game& game, PermanentTasks& p) {
    CreateSlotRows(game);
    p.configMenu = CreateConfigMenu(game);
    p.eventSheet = CreateEventSheet(game);
}

} // namespace

void RegisterControls(Game& game) {
    ControlBoard& board = game.Keep<ControlBoard>();
    // The board is made first because the controls hold a reference to it. The callbacks below
    // capture these references, so both objects must stay in place for as long as the game's
    // tables and hooks can call them.
    GameControls& controls = game.Keep<GameControls>(game, board);
    controls.history = &BacklogOf(game);
    controls.pointer = CreatePointer(game);
    game.setPointerType = [&controls](int type) {
        if (controls.pointer) controls.pointer->SetTag(type);
    };
    CreatePermanentTasks(game, controls.permanent);
    board.menuBars = {.show = [&game] { ShowMenuBars(game); },
                      .hide = [&game] { HideMenuBars(game); }};
    // The callback is set only if the bars screen is already in the context, so that screen has to
    // be registered before this function runs.
    if (BarsScreen* bars = game.Find<BarsScreen>())
        bars->closeMenu = [&controls](Game&) { controls.CloseMenu(); };
    // The script shows and hides the pointer.
    game.commands.Register(kShowPointer, [&controls](Game&, const CommandCall&) {
        if (controls.pointer) controls.pointer->Action2();
        return 0;
    });
    game.commands.Register(kHidePointer, [&controls](Game&, const CommandCall&) {
        if (controls.pointer) controls.pointer->Action3();
        return 0;
    });
    // Update runs this hook after it has mapped the input to actions and before the text hook and
    // the script, so the dispatcher sees this frame's input and the script meets its results in
    // the same frame. While the cover screen shows, Update returns earlier and no control reacts.
    game.hooks.Attach(HookPoint::ControlDispatch, [&controls](Game&) { controls.Frame(); });
}

} // namespace tavolle
