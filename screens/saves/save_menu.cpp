/*
 * Runs the slot list used for both saving and loading. CreateRows must come first: it makes the
 * row tasks, which Open unfolds and Close folds again without removing them. The scroll position
 * has two copies: ScrollTo writes the wanted one to the config, and FollowList brings shown_ and
 * the rows into line with it. Opening takes two modes, one that waits for the rows to unfold and
 * one that watches for the cancel input.
 */
#include "screens/saves/save_menu.h"

#include "controls/control_board.h"
#include "controls/control_kinds.h"
#include "controls/dispatch.h"
#include "controls/hover_memory.h"
#include "controls/scroll_bar.h"
#include "controls/title_bar.h"
#include "game/game.h"
#include "game/modes.h"
#include "game/system_animations.h"
#include "graphics/animation_cache.h"
#include "graphics/surface_cache.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "persist/slot_headers.h"
#include "resources/archive_plan.h"
#include "screens/saves/saves_screen.h"
#include "screens/saves/slot_card.h"
#include "screens/saves/slot_row.h"
#include "screens/saves/slot_texts.h"
#include "sound/channels/sound_channels.h"
#include "tasks/task_manager.h"

#include <algorithm>
#include <utility>

namespace tavolle {
namespace {

using namespace controls;

// The highest slot that can stand in the top row; a larger one would make the last rows read past
// the slot headers.
constexpr int kLastPosition = kSlotCount - kVisibleRows; // 99
constexpr int kSelectSound = 1, kCancelSound = 2;
constexpr int kTitleBarSave = 0, kTitleBarLoad = 1;
constexpr int kCardLayer = 6;
constexpr std::string_view kNoDataPicture = "NoData.bmp";

const Animation* SystemAnimation(const Game& game, std::size_t which) {
    return game.systemAnimations.size() > which ? game.systemAnimations[which] : nullptr;
}

ControlBoard* BoardOf(const Game& game) {
    return game.Find<ControlBoard>();
}

bool Cancelled(const InputState& input) {
    return (input.right & MousePressed) || (input.triggered & InputFunctionB);
}

void Play(Game& game, int sound) {
    if (game.channels) game.channels->playSystemEffect(sound);
}

} // namespace

// The targets split the range 0 to 99 into near quarters, so the third tab gives 49 and the fifth
// the very end. Ids outside the tabs give -1.
int SaveTabTarget(int id) {
    constexpr int kTargets[] = {0, 24, 49, 74, 99};
    if (id < id::FirstSaveTab || id > id::LastSaveTab) return -1;
    return kTargets[id - id::FirstSaveTab];
}

void SaveMenu::CreateRows() {
    for (int i = 0; i < kVisibleRows; ++i) {
        auto* row = static_cast<SlotRow*>(AddTask(new SlotRow(game_, i)));
        rows_[i] = row;
        if (ControlBoard* board = BoardOf(game_); board && row) board->Put(id::FirstRow + i, row);
    }
    // The empty slot's thumbnail, kept by the cache for the run.
    if (surfaceCache && game_.archives)
        noData_ = surfaceCache->Get(game_.archives->main, kNoDataPicture, false);
    // The configured position is clamped before it is used as an index: 150 becomes 99, a negative
    // one 0.
    shown_ = std::clamp(game_.config.saveListPosition, 0, kLastPosition);
    ShowRows();
}

void SaveMenu::ShowRows() {
    for (SlotRow* row : rows_)
        if (row) row->Show(shown_ + row->index(), slotHeaders[shown_ + row->index()]);
}

// A second call while open does nothing, so the bars are not added twice. Rows, bars and list
// handlers are set up here; the menu's own mode begins later, in StepOpening.
void SaveMenu::Open(bool load) {
    if (open_) return;
    open_ = true;
    load_ = load;
    fromTitle_ = game_.title.present && game_.title.present();
    const bool fast = game_.config.fastMenus != 0;
    // The position may have changed while the menu was closed. Following it now gives the rows
    // their content before they unfold, and gives the scroll bar record below the right shown_.
    FollowList();
    for (SlotRow* row : rows_)
        if (row) row->Unfold(row->index(), fast);
    ScrollBarRecord record{770,    kRowTop,      800,       kRowTop + kVisibleRows * kRowPitch,
                           shown_, kVisibleRows, kSlotCount};
    scrollBar_ = static_cast<ScrollBar*>(AddTask(
        new ScrollBar(SystemAnimation(game_, system_animation::ScrollBar)), paramOf(&record)));
    ControlBoard* board = BoardOf(game_);
    if (board && scrollBar_) board->Put(id::ScrollBar, scrollBar_);
    titleBar_ = OpenTitleBar(game_, load ? kTitleBarLoad : kTitleBarSave);
    if (board) {
        // The wheel and page steps start from the config's position, not from shown_, so several
        // moves add up even before the rows have followed. From 95, a wheel step of 3 asks for 101
        // and is clamped to 99.
        board->list = {.wheel = [this](int d) { ScrollTo(game_.config.saveListPosition + 2 * d); },
                       .page = [this](int d) { ScrollTo(game_.config.saveListPosition + 10 * d); },
                       .drag = [this](int p) { ScrollTo(p); }};
        // The keys come back to the row or bar button they left (the pin stands for row 0).
        if (board->dispatch && !game_.frame.pointerMoved) {
            int id = LastHovered(game_.config, HoverGroup::SaveBar);
            if (id == id::PinSaveBar) id = id::FirstRow;
            board->dispatch->HoverControl(id);
        }
    }
    if (game_.channels) game_.channels->fadeOutVoice(20);
}

// Undoes Open and lets go of what the board holds of this menu: the hover, the scroll bar, the
// hover aid and the list handlers, which capture this. It also works while the menu is still
// opening.
void SaveMenu::Close() {
    if (!open_) return;
    open_ = false;
    ControlBoard* board = BoardOf(game_);
    if (board && board->dispatch) board->dispatch->ClearHover();
    for (SlotRow* row : rows_)
        if (row) row->Fold();
    if (scrollBar_) {
        // The board's place is emptied only if it still holds this bar, and before Action1, so the
        // board is not left pointing at a bar that is going away.
        if (board && board->at(id::ScrollBar) == scrollBar_) board->Put(id::ScrollBar, nullptr);
        scrollBar_->Action1();
        scrollBar_ = nullptr;
    }
    CloseTitleBar(titleBar_);
    titleBar_ = nullptr;
    if (board) {
        if (board->hoverAid) board->hoverAid->Action1();
        board->hoverAid = nullptr;
        board->list = {};
    }
    if (SavesScreen* saves = FindSavesScreen(game_); saves && saves->answers.menuBars)
        saves->answers.menuBars(false);
}

// A missing row counts as unfolded; otherwise it would hold the opening mode forever.
bool SaveMenu::AllUnfolded() const {
    return std::all_of(rows_.begin(), rows_.end(),
                       [](const SlotRow* row) { return !row || row->state == SlotRow::Unfolded; });
}

// Moves the wanted position and the bar but not the rows, so several calls in a row cost one
// re-rendering when FollowList next runs.
void SaveMenu::ScrollTo(int position) {
    game_.config.saveListPosition = std::clamp(position, 0, kLastPosition);
    if (scrollBar_) scrollBar_->SetPosition(game_.config.saveListPosition);
}

// A move by fewer rows than are shown hands the rows that stay in view their content, so that
// only the rows that come into view render their texts.
void SaveMenu::FollowList() {
    const int position = std::clamp(game_.config.saveListPosition, 0, kLastPosition);
    if (position == shown_) return;
    const int delta = position - shown_;
    shown_ = position;
    std::array<bool, kVisibleRows> reused{};
    // A jump of a whole page or more leaves no row in view to reuse, so each row is then rendered
    // afresh below.
    if (delta > -kVisibleRows && delta < kVisibleRows) {
        // Moving down, the upper rows take over from below first; moving up the other way.
        for (int k = 0; k < kVisibleRows; ++k) {
            // The order matters because contents are handed over in place. For a move down by 1,
            // row i must read row i + 1 before that row takes its own new content; for a move up
            // the same holds from the bottom.
            const int i = delta > 0 ? k : kVisibleRows - 1 - k;
            const int from = i + delta;
            if (from < 0 || from >= kVisibleRows || !rows_[i] || !rows_[from]) continue;
            rows_[i]->TakeContentOf(*rows_[from]);
            reused[i] = true;
        }
    }
    // Fills the rows that came into view, and those whose source row was missing.
    for (int i = 0; i < kVisibleRows; ++i)
        if (!reused[i] && rows_[i]) rows_[i]->Show(shown_ + i, slotHeaders[shown_ + i]);
    // Comes last because the new card takes its slot from shown_, which must already hold the new
    // position.
    RecreateCard();
}

// The card of a hovered row follows the slot now under the pointer.
void SaveMenu::RecreateCard() {
    ControlBoard* board = BoardOf(game_);
    // The cast fails both for no hover aid and for one of another kind, so only a slot card is
    // replaced.
    if (!board || !board->dispatch || !dynamic_cast<SlotCard*>(board->hoverAid)) return;
    const int hovered = board->dispatch->hovered();
    if (hovered < id::FirstRow || hovered > id::LastRow) return;
    board->hoverAid->Action1();
    board->hoverAid = ShowCard(hovered, game_.frame.pointerMoved);
}

// Redraws a slot whose header has changed, if it is in view: with shown_ at 10, slot 12 is row 2.
// A slot out of view needs nothing, as Show reads its header when it scrolls in.
void SaveMenu::RefreshSlot(int slot) {
    const int i = slot - shown_;
    if (i >= 0 && i < kVisibleRows && rows_[i]) rows_[i]->Show(slot, slotHeaders[slot]);
}

// Creates the card for a row's control id and returns it, or null for an id outside the rows. The
// caller keeps the pointer, as RecreateCard does in the board's hoverAid.
Task* SaveMenu::ShowCard(int rowId, bool pointerMoved) {
    const int row = rowId - id::FirstRow;
    if (row < 0 || row >= kVisibleRows) return nullptr;
    const bool menu = open_ || game_.mode == mode::SaveMenu;
    const CardPoint point = CardPointOf(row, menu);
    SlotCardRecord record{.x = point.x,
                          .y = point.y,
                          .slot = shown_ + row,
                          .menuOpen = menu,
                          .pointerMoved = pointerMoved};
    Task* card =
        AddTask(new SlotCard(game_, SystemAnimation(game_, system_animation::HelpChip), noData_),
                paramOf(&record));
    if (card) card->layer = kCardLayer;
    return card;
}

namespace {

// Mode 32: the rows unfold; once all are open the menu's bars come and the menu takes the
// game.
void StepOpening(Game& game, SaveMenu& menu) {
    // The menu can be closed while its rows are still unfolding; the mode is then handed back
    // instead of waiting on rows that will not open.
    if (!menu.open()) return game.modes.Return(game);
    if (!menu.AllUnfolded()) return;
    if (SavesScreen* saves = FindSavesScreen(game); saves && saves->answers.menuBars)
        saves->answers.menuBars(true);
    // Changing the mode here also means the bars are announced once, since this step does not run
    // again.
    game.mode = mode::SaveMenu;
}

// Mode 64: a right click or FunctionB closes the menu: back to the title that opened it, or
// through the windows' re-showing to the play.
void StepMenu(Game& game, SaveMenu& menu) {
    if (!menu.open() || game.input.flushRequest || !Cancelled(game.input)) return;
    Play(game, kCancelSound);
    LeaveSaveMenu(game);
}

} // namespace

// The handlers hold the menu and the game by reference, so both must live as long as the board and
// the modes can call them.
void RegisterSaveMenu(Game& game) {
    SaveMenu& menu = game.Keep<SaveMenu>(game);
    ControlBoard& board = game.Keep<ControlBoard>();
    board.OnClick(id::FirstSaveTab, id::LastSaveTab, [&menu, &game](int id, bool) {
        // The tabs' click handler stays registered while the menu is closed, so such clicks are
        // dropped here.
        if (!menu.open()) return;
        menu.ScrollTo(SaveTabTarget(id));
        Play(game, kSelectSound);
    });
    game.modes.Register(mode::SaveMenuOpening,
                        {.open =
                             [&menu](Game& g) {
                                 // From the title it is always the load menu.
                                 const SavesScreen* saves = FindSavesScreen(g);
                                 const bool load = (g.wait & wait::TitleSaveMenu) ||
                                                   (saves && saves->loadMenuAsked);
                                 menu.Open(load);
                             },
                         .step = [&menu](Game& g) { StepOpening(g, menu); }});
    // This mode has no open handler because StepOpening enters it by setting the mode directly,
    // with the menu already open.
    game.modes.Register(mode::SaveMenu, {.step = [&menu](Game& g) { StepMenu(g, menu); }});
}

SaveMenu* FindSaveMenu(const Game& game) {
    return game.Find<SaveMenu>();
}

} // namespace tavolle
