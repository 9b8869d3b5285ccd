// The event sheet on a game of doubles: which destinations get a cell, how each looks, which
// card hovering it shows, its scrolling and tabs; and the map's card for a visited place.

#include "controls/control_board.h"
#include "controls/control_kinds.h"
#include "controls/event_card.h"
#include "game/game.h"
#include "game/modes.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "resources/data_tables.h"
#include "screens/choice/choice_screen.h"
#include "screens/choice/map_select.h"
#include "screens/sheet/event_sheet.h"
#include "screens/sheet/sheet_rules.h"
#include "screens/sheet/sheet_screen.h"
#include "support/fake_game_operations.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"

#include <gtest/gtest.h>

#include <array>

namespace tavolle {
namespace {

using namespace sheet;

// Tests the event sheet in three steps: the pure rules that turn a destination's state into a
// cell's look, the clamping of scroll positions, and the live screen with its controls and cards.
// The rules work on a plain table of events, while the screen tests set states in the config and
// visited flags in the game state, then open the sheet or the map and step frames. Cards from both
// places share the control board's single hover slot, which is what the tests watch.
std::array<EventRecord, 223> Events() {
    std::array<EventRecord, 223> events{};
    for (int n = 0; n < 223; ++n) {
        // Gives each record a predictable icon: event 5 has 5 % 4 = 1, event 30 has 2 and event 10
        // has 2, the frames the look table expects.
        events[n].iconFrame = n % 4;
        events[n].conditions.fill({-1, 0});
    }
    return events;
}

TEST(SheetCells, TheStateAndTheSeenFlagDecideTheLook) {
    auto events = Events();
    // The replacement sits in the second condition, so finding it takes more than a look at the
    // first.
    events[9].conditions[0] = {2, 1};
    events[9].conditions[1] = {5, 30}; // replaced by event 30 (icon 2)
    // 900 lies beyond the 223 records, so the cell has to fall back to event 10's own icon and
    // card.
    events[10].conditions[0] = {5, 900};
    const struct {
        const char* what;
        int destination;
        std::int32_t state;
        bool seen;
        CellLook look; // drawn, motion, frame, darkened, card event
    } cases[] = {
        {"never offered: no cell", 5, kNeverOffered, false, {false, 0, 0, false, -1}},
        {"never offered, even if seen", 5, kNeverOffered, true, {false, 0, 0, false, -1}},
        {"offered: the unknown face darkened", 5, kOffered, false, {true, 0, 0, true, -1}},
        {"visited and seen: plain", 5, kVisited, true, {true, 1, 1, false, 5}},
        {"visited, not finished: darkened", 5, kVisited, false, {true, 1, 1, true, 5}},
        {"replaced: the replacement's icon and card", 9, kReplaced, true, {true, 1, 2, false, 30}},
        {"replaced, not seen", 9, kReplaced, false, {true, 1, 2, true, 30}},
        {"a replacement naming no record: its own", 10, kReplaced, true, {true, 1, 2, false, 10}},
        {"an unknown state", 5, 7, true, {false, 0, 0, false, -1}},
        {"beyond the sheet's 120", 120, kVisited, true, {false, 0, 0, false, -1}},
    };
    // Fields are compared one at a time so that a failure names the part of the look that differs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CellLook look = CellOf(events, c.state, c.seen, c.destination);
        EXPECT_EQ(look.drawn, c.look.drawn);
        EXPECT_EQ(look.motion, c.look.motion);
        EXPECT_EQ(look.frame, c.look.frame);
        EXPECT_EQ(look.darkened, c.look.darkened);
        EXPECT_EQ(look.cardEvent, c.look.cardEvent);
    }
}

TEST(SheetCells, PositionsStayOnThePageAndTheTabsGoToTheQuarters) {
    EXPECT_EQ(ClampSheetPosition(-80, 2020), 0);
    // The band is 500 high: 2020 - 500 = 1520 is the furthest a page of 2020 can scroll. A page of
    // 400 would give -100, which becomes 0.
    EXPECT_EQ(ClampSheetPosition(1600, 2020), 1520);
    EXPECT_EQ(ClampSheetPosition(300, 400), 0) << "a page shorter than the band";
    EXPECT_EQ(QuarterTabTarget(controls::id::FirstSheetTab), 0);
    EXPECT_EQ(QuarterTabTarget(controls::id::FirstSheetTab + 1), 530);
    EXPECT_EQ(QuarterTabTarget(controls::id::FirstSheetTab + 2), 1060);
    // Tabs lie 530 apart, so the fourth would go to 1590; the end of the page holds it at 1520.
    EXPECT_EQ(QuarterTabTarget(controls::id::LastSheetTab), 1520);
    // -1 tells the caller that the control is no sheet tab.
    EXPECT_EQ(QuarterTabTarget(controls::id::FirstConfigTab), -1);
}

// Runs the sheet and the choice screen on a real game and task manager with fake operations. The
// sheet is created in the set-up and stays closed until a test opens its mode.
class SheetScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearGameState(gameState);
        SetConfigDefaults(config);
        dataTables.events = Events();
        // The game only points at the task manager, so this has to be set before the screens
        // create tasks.
        game.tasks = &tasks;
        game.Keep<controls::ControlBoard>();
        RegisterSheetScreen(game);
        RegisterChoiceScreen(game);
        ASSERT_NE(CreateEventSheet(game), nullptr);
        Frame();
    }
    void Frame() {
        // Updates first, then lets in tasks added meanwhile, then removes killed ones. Nothing is
        // drawn, since these tests read only controls and state.
        tasks.UpdateAll();
        tasks.FlushPending();
        tasks.ReapKilled();
    }
    controls::ControlBoard& board() { return *game.Find<controls::ControlBoard>(); }
    test::FakeGameOperations operations;
    Game game{operations};
    ConfigRecord& config = game.config;
    PlainScreenEffects effects;
    // Declared last, so it is destroyed first, while the effects and the game its tasks use still
    // exist.
    TaskManager tasks{effects};
};

TEST_F(SheetScreenTest, OnlyOfferedAndVisitedDestinationsHaveAControlAndOnlyVisitedACard) {
    config.eventStates[0] = kOffered;
    config.eventStates[1] = kVisited;
    config.eventStates[2] = kReplaced;
    // Condition kind 5 names the replacing event, so cell 2 must show the card of event 150.
    dataTables.events[2].conditions[0] = {5, 150};
    gameState.eventVisited[1] = 1;
    ASSERT_TRUE(CanOpenEventSheet(game));
    game.modes.Open(game, mode::EventSheetOpening);
    EXPECT_TRUE(EventSheetOpen(game));
    EXPECT_FALSE(CanOpenEventSheet(game)) << "already open";
    Frame();
    using controls::id::FirstCell;
    EXPECT_NE(board().at(FirstCell + 0), nullptr);
    EXPECT_NE(board().at(FirstCell + 1), nullptr);
    EXPECT_NE(board().at(FirstCell + 2), nullptr);
    EXPECT_EQ(board().at(FirstCell + 3), nullptr) << "never offered: nothing to hover";
    EXPECT_NE(board().at(controls::id::ScrollBar), nullptr);
    EXPECT_EQ(board().openPage != nullptr, true);

    EXPECT_EQ(ShowEventCellCard(game, FirstCell + 3, 400, 300), nullptr);
    // An offered cell has a control to hover, yet its event stays hidden: the call gives no card.
    EXPECT_EQ(ShowEventCellCard(game, FirstCell + 0, 400, 300), nullptr) << "only offered";
    auto* card =
        dynamic_cast<controls::EventCard*>(ShowEventCellCard(game, FirstCell + 1, 400, 300));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->event(), 1);
    EXPECT_EQ(board().hoverAid, card) << "the card holds the one popup slot";
    card = dynamic_cast<controls::EventCard*>(ShowEventCellCard(game, FirstCell + 2, 400, 300));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->event(), 150) << "the replacement's card";

    // Opening takes the game once the page has slid in; a right click closes it.
    for (int n = 0; n < 10; ++n) {
        Frame();
        game.modes.Step(game);
    }
    EXPECT_EQ(gameMode, mode::EventSheet);
    // Cleared first so that the right click is the only input the mode sees.
    inputState = {};
    inputState.right = MousePressed;
    game.modes.Step(game);
    inputState = {};
    // Closing has two stages: cells and page leave the board in the same step, while the sheet
    // itself counts as open until later frames have run.
    EXPECT_EQ(board().at(FirstCell + 1), nullptr) << "the cells go";
    EXPECT_EQ(board().openPage, nullptr);
    for (int n = 0; n < 10; ++n)
        Frame();
    EXPECT_FALSE(EventSheetOpen(game));
}

// The map's place whose event was visited shows that event's card above it.
TEST_F(SheetScreenTest, AVisitedPlaceOfTheMapShowsItsCard) {
    gameState.timeIndex = 4;
    // Gives the map four places, events 4 to 7, so place n stands for event 4 + n: place 1 is
    // event 5, the one marked visited below.
    for (int n = 4; n < 8; ++n)
        dataTables.events[n].firstCharacter = 1;
    config.eventStates[5] = kVisited;
    const std::array<std::int32_t, ScriptVM::kMaxArguments> none{};
    const CommandCall::TextSlots texts{};
    // Command 12 is the script's mapSelect, so the map is opened the way a script opens it.
    game.commands.Execute(game, CommandCall{12, none, texts});
    MapSelect* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    for (int n = 0; n < 10; ++n)
        Frame();
    map->Select(0);
    EXPECT_EQ(board().hoverAid, nullptr) << "place 0 was only offered";
    map->Select(1);
    auto* card = dynamic_cast<controls::EventCard*>(board().hoverAid);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->event(), 5);
    EXPECT_LT(card->box().bottom, 350 - 30) << "above the place, as the map has it";
    map->Unhighlight();
    EXPECT_EQ(board().hoverAid, nullptr);
    // Unhighlighting empties the slot at once, but the card lives on to play its closing; it can
    // still be read because no frame has run since.
    EXPECT_EQ(card->state, controls::EventCard::Closing);
    // Runs the closing card on with the slot already empty.
    for (int n = 0; n < 20; ++n)
        Frame();
}

} // namespace
} // namespace tavolle
