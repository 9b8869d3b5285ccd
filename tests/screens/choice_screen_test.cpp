// The choice menu's layout and record, the map's offer (conditions, replacements, the
// epilogue's codes) and what choosing a place writes, on a game of doubles.

#include "game/game.h"
#include "game/hooks.h"
#include "game/modes.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "platform/gbk.h"
#include "resources/data_tables.h"
#include "screens/choice/choice_layout.h"
#include "screens/choice/choice_menu.h"
#include "screens/choice/choice_screen.h"
#include "screens/choice/map_rules.h"
#include "screens/choice/map_select.h"
#include "support/fake_game_operations.h"
#include "support/scratch_dir.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"
#include "text/backlog_history.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tavolle {
namespace {

// Builds the full row of slots with the unnamed ones empty, which the layout takes as absent. The
// views do not own their text, so the strings must outlive the result, and a slot has to be below
// kChoiceSlotCount because it is not checked.
std::vector<std::string_view> Texts(std::initializer_list<std::pair<int, std::string_view>> slots) {
    std::vector<std::string_view> texts(kChoiceSlotCount);
    for (const auto& [slot, text] : slots)
        texts[slot] = text;
    return texts;
}

// The expected widths follow 10 a byte plus 20, with 300 as the least: 40 bytes give 420, while 20
// bytes give 220 and so 300. Items are centred on x 400, as in 400 - 420 / 2 = 190. They stand 50
// apart, and the first one moves up as more are added: 160 for one, 148 for two, 135 for three.
// Without the window a single item stands at 260 instead of 160.
TEST(ChoiceLayout, ItemsStandByTheLongestTextAndOpenBySlot) {
    const std::string t8(8, 'a'), t20(20, 'b'), t12(12, 'c'), t40(40, 'd');
    const struct {
        std::vector<std::string_view> texts;
        bool window, fast;
        // The delay is two frames a slot, so slot 5 waits 10 even as the second item on the
        // screen; with `fast` it is 0.
        std::vector<ChoicePlacement> expected; // slot, x, y, width, delay
    } cases[] = {
        // 220 is below the narrowest menu.
        {Texts({{0, t8}, {1, t20}, {2, t12}}),
         true,
         false,
         {{0, 250, 135, 300, 0}, {1, 250, 185, 300, 2}, {2, 250, 235, 300, 4}}},
        {Texts({{0, t40}}), true, false, {{0, 190, 160, 420, 0}}},
        {Texts({{0, t40}}), false, false, {{0, 190, 260, 420, 0}}},
        // The delay follows the slot, not the position.
        {Texts({{0, t8}, {5, t8}}), true, false, {{0, 250, 148, 300, 0}, {5, 250, 198, 300, 10}}},
        {Texts({{0, t8}, {5, t8}}), true, true, {{0, 250, 148, 300, 0}, {5, 250, 198, 300, 0}}},
        {Texts({}), true, false, {}},
    };
    for (const auto& c : cases) {
        const std::vector<ChoicePlacement> items = LayOutChoices(c.texts, c.window, c.fast);
        // Fatal on purpose: the loop below indexes both lists by the same k.
        ASSERT_EQ(items.size(), c.expected.size());
        for (std::size_t k = 0; k < items.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(items[k].slot, c.expected[k].slot);
            EXPECT_EQ(items[k].x, c.expected[k].x);
            EXPECT_EQ(items[k].y, c.expected[k].y);
            EXPECT_EQ(items[k].width, c.expected[k].width);
            EXPECT_EQ(items[k].delay, c.expected[k].delay);
        }
    }
}

// The second argument is the chosen slot, not its place in the list: 5 marks the second of two
// items. The empty slots between them leave no line, and each item's line ends in @n.
TEST(ChoiceLayout, TheRecordMarksTheChosenItemAmongThePresentOnes) {
    const std::string a = platform::gbk("去摊位"), b = platform::gbk("去屋顶");
    EXPECT_EQ(ChoiceRecord(Texts({{0, a}, {5, b}}), 5),
              platform::gbk("【选择肢】@n　") + a + "@n" + platform::gbk("＞") + b + "@n");
}

// In a folder of its own: choosing a place writes the configuration.
class MapRules : public test::ScratchDir {
  protected:
    // The scratch folder is set up first, since later steps write the configuration there.
    void SetUp() override {
        ScratchDir::SetUp();
        ClearGameState(gameState);
        SetConfigDefaults(config);
        // A value-initialised condition would be {0, 0}, not an absent one. Type -1 ends a list,
        // so filling with {-1, 0} leaves the records without conditions.
        dataTables.events = {};
        for (EventRecord& event : dataTables.events)
            event.conditions.fill({-1, 0});
        // A block has four places, so a place's destination is 4 plus its number: place 1 is event
        // 5 and place 3 is event 7.
        gameState.timeIndex = 4; // the second block: destinations 4..7
        gameState.weekday = 1;
    }
    // Hands out the record itself, so tests edit the table the rules read. The index is not
    // checked.
    EventRecord& Event(int n) { return dataTables.events[n]; }
    test::FakeGameOperations operations;
    Game game{operations};
    ConfigRecord& config = game.config;
};

// Conditions are pairs of a type and a number. Type 2 wants the event seen, type 3 withdraws the
// place once it is seen, type 5 names a replacement and type 6 counts events with a character. For
// the count, events 10, 11 and 12 are seen with character 1, and none has character 2.
TEST_F(MapRules, ConditionsOfferReplaceOrWithdrawAPlace) {
    Event(10).firstCharacter = 1;
    for (int n : {11, 12, 13}) {
        Event(n).firstCharacter = 1;
        Event(n).kind = event_kind::Ordinary;
    }
    gameState.eventVisited[10] = 1;
    gameState.eventVisited[11] = 1;
    gameState.eventVisited[12] = 1;
    // A replacement steps in just when the place itself is not offered: {5, 30} leaves event 5 in
    // place if that stands, and gives 30 if a condition failed or there is no event. For {3, -2},
    // "not seen" would have offered the place, so its refusal shows that a bad index is caught and
    // not read as unseen.
    const struct {
        const char* what;
        int first;
        std::vector<EventCondition> conditions;
        bool available;
        int event;
    } cases[] = {
        {"no event here", -1, {}, false, 5},
        {"no conditions", 0, {}, true, 5},
        {"seen", 1, {{2, 10}}, true, 5},
        {"not yet seen", 1, {{2, 20}}, false, 5},
        {"seen, so withdrawn", 1, {{3, 10}}, false, 5},
        {"three with her", 1, {{6, 1}}, true, 5},
        {"not three with him", 1, {{6, 2}}, false, 5},
        {"replaced once the others failed", 1, {{2, 20}, {5, 30}}, true, 30},
        {"a replacement of an offered place", 1, {{5, 30}}, true, 5},
        {"a replacement of no event", -1, {{5, 30}}, true, 30},
        // Indices that name no event record: the place is not offered.
        {"seen beyond the table", 1, {{2, 223}}, false, 5},
        {"negative", 1, {{3, -2}}, false, 5},
        {"replacement beyond", -1, {{5, 1000}}, false, 5},
        {"the list ends", 1, {{-1, 0}, {2, 20}}, true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Event(5).firstCharacter = c.first;
        // The list is emptied before the copy, or a shorter row would keep the second condition of
        // the row before it.
        Event(5).conditions.fill({-1, 0});
        std::copy(c.conditions.begin(), c.conditions.end(), Event(5).conditions.begin());
        const DestinationPlan plan = PlanDestination(game, 1);
        EXPECT_EQ(plan.number, 5);
        EXPECT_EQ(plan.available, c.available);
        // The event of a plan that is not available is left unchecked; the 5 in those rows merely
        // fills the field.
        if (c.available) {
            EXPECT_EQ(plan.event, c.event);
        }
    }
}

// Type 4 holds if its own event is seen, or the event that record 77 names at the same position.
// The passing {2, 0} in front moves it to position 1, so a lookup at position 0 of record 77 would
// find the end mark and not event 41.
TEST_F(MapRules, TheEitherConditionAlsoAsksRecord77) {
    Event(6).conditions[0] = {2, 0}; // seen: the condition of the same position in record 77
    Event(6).conditions[1] = {4, 40};
    gameState.eventVisited[0] = 1;
    dataTables.events[77].conditions[1] = {0, 41};
    EXPECT_FALSE(PlanDestination(game, 2).available);
    gameState.eventVisited[41] = 1;
    EXPECT_TRUE(PlanDestination(game, 2).available);
    // Event 41 is still seen here, so the refusal comes from the number 400 alone, which lies
    // outside the table.
    dataTables.events[77].conditions[1] = {0, 400};
    EXPECT_FALSE(PlanDestination(game, 2).available) << "record 77 names no event";
}

// With the epilogue variable set, place 0 leads by the value of variable 1, not by the time block.
// Types 1, 2 and 4 have two outcomes: type 1 gives 212 if 94, 110 and 118 are all seen, and 213 if
// 118 is missing.
TEST_F(MapRules, TheEpilogueMapLeadsByTheVariablesOfThePlaces) {
    SetGameVariable(kEpilogueVariable, 1);
    const struct {
        int type;
        std::vector<int> seen;
        int event, result;
    } cases[] = {
        {0, {}, 222, 0},        {1, {94, 110, 118}, 212, 1},
        {1, {94, 110}, 213, 1}, {2, {94, 110, 118}, 214, 2},
        {2, {}, 215, 2},        {3, {}, 216, 3},
        {4, {49, 77}, 217, 4},  {4, {49}, 218, 4},
        {5, {}, 220, 5},        {6, {}, 221, 6},
        {11, {}, 219, 11},      {7, {}, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // What an earlier row saw must not count, or the second row of type 1 would still find 118
        // and lead to 212.
        std::fill(std::begin(gameState.eventVisited), std::end(gameState.eventVisited), 0);
        for (int n : c.seen)
            gameState.eventVisited[n] = 1;
        SetGameVariable(1, c.type);
        const DestinationPlan plan = PlanDestination(game, 0);
        EXPECT_TRUE(plan.available);
        EXPECT_EQ(plan.event, c.event);
        EXPECT_EQ(EpilogueResult(plan.event), c.result);
    }
}

TEST_F(MapRules, TheRecordNamesThePlacesOfTheDaysLook) {
    // The first argument picks one of two sets of four names, the second the place marked with ＞
    // instead of the wide space.
    EXPECT_EQ(MapRecord(false, 2), platform::gbk("【目的地选择】@n　店内前厅@n　厨房@n＞Food "
                                                 "Court@n　Tiled arcade外@n"));
    EXPECT_EQ(MapRecord(true, 0),
              platform::gbk("【目的地选择】@n＞大学@n　站前@n　自宅@n　Noril的高级公寓@n"));
}

// Choosing a place on the map: with the keys, from the opened map to the decision.
TEST_F(MapRules, ChoosingAReplacedPlaceWritesItsDestinationAndState3) {
    // The fixture has no task manager, so this test brings one; the effects come first because its
    // constructor takes them.
    PlainScreenEffects effects;
    TaskManager tasks{effects};
    game.tasks = &tasks;
    RegisterChoiceScreen(game);
    const BacklogHistory& history = game.Keep<BacklogHistory>();
    // Place 3 of this block is event 7. Having no event of its own, it is offered through
    // replacement 9 alone, which lets the checks below tell the two numbers apart.
    Event(7).firstCharacter = -1; // place 3: only its replacement offers it
    Event(7).conditions[0] = {5, 9};
    gameMode = mode::Skip;
    const std::array<std::int32_t, ScriptVM::kMaxArguments> none{};
    const CommandCall::TextSlots texts{};
    // The command turns skipping off while the map waits for the player, and the old mode is kept
    // in previousMode so that it can come back after the decision.
    game.commands.Execute(game, CommandCall{12, none, texts});
    EXPECT_EQ(waitState, wait::Map);
    EXPECT_EQ(gameMode, mode::Normal);
    EXPECT_EQ(previousMode, mode::Skip);
    MapSelect* map = OpenMap(game);
    ASSERT_NE(map, nullptr);
    // Opening the map already writes state 1 for the offered destination; the choice later raises
    // the same entry to 3.
    EXPECT_EQ(config.eventStates[7], 1) << "offered";
    auto frame = [&] {
        tasks.UpdateAll();
        tasks.FlushPending();
        tasks.ReapKilled();
    };
    // Gives the map time to open before it is asked for its current place and sent the confirming
    // key.
    for (int n = 0; n < 10; ++n)
        frame();
    EXPECT_EQ(map->current(), 0) << "the keys' first place";
    map->Select(3);
    // The key is set for exactly one frame and cleared again, so the frames that follow cannot
    // confirm a second time.
    inputState = {};
    inputState.triggered = InputFunctionA;
    frame();
    inputState = {};
    EXPECT_EQ(OpenMap(game), nullptr);
    // 4 + 3 = 7. Writing the replacement's number would have put 9 here, and with it a wrong time
    // of day.
    EXPECT_EQ(gameState.timeIndex, 7) << "the destination, not the replacement";
    EXPECT_EQ(gameState.eventVisited[7], 1);
    EXPECT_EQ(config.eventStates[7], 3);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.entries().back().speaker, kDecisionSpeaker);
    EXPECT_EQ(history.entries().back().face, kDecisionFace);
    EXPECT_EQ(history.entries().back().text, MapRecord(false, 3));
    EXPECT_TRUE(game.waits.HasEnded(game, wait::Map));
    EXPECT_EQ(gameMode, mode::Skip) << "back to where it was";
    // OpenMap already answers nullptr, but the closing still has frames to run; they must pass
    // without trouble while the test's own task manager is alive.
    for (int n = 0; n < 20; ++n)
        frame();
}

} // namespace
} // namespace tavolle

namespace tavolle {
namespace {

// The menu on a game of doubles, opened by the script's command over the choice texts.
class ChoiceMenuTest : public test::ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        ClearGameState(gameState);
        SetConfigDefaults(game.config);
        game.tasks = &tasks;
        RegisterChoiceScreen(game);
        gameMode = mode::Normal;
        // A test may end with a key still triggered, as the walk through the items does, and it
        // would count as a press in the next one.
        inputState = {};
    }
    // Slots not named stay empty from ClearGameState and so get no item. The size 64 includes the
    // terminator.
    void Fill(std::initializer_list<int> slots) {
        for (int slot : slots)
            std::snprintf(gameState.choiceTexts[slot], 64, "option %d", slot);
    }
    // The command takes its options from gameState.choiceTexts, so the arguments and texts passed
    // here are empty and Fill has to come first.
    void Open() {
        const std::array<std::int32_t, ScriptVM::kMaxArguments> none{};
        const CommandCall::TextSlots texts{};
        game.commands.Execute(game, CommandCall{14, none, texts});
    }
    // The input is left as it is: a key a test sets stays triggered from frame to frame until the
    // test clears it.
    void Frame() {
        tasks.UpdateAll();
        tasks.FlushPending();
        tasks.ReapKilled();
    }
    test::FakeGameOperations operations;
    Game game{operations};
    PlainScreenEffects effects;
    TaskManager tasks{effects};
};

TEST_F(ChoiceMenuTest, TheKeysWalkThePresentItemsAndTheResultIsTheSlot) {
    Fill({0, 5, 9});
    Open();
    ChoiceMenu* menu = OpenChoiceMenu(game);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(waitState, wait::Choice);
    EXPECT_EQ(menu->current(), 0);
    // The rows form one walk over slots 0, 5 and 9. Going past either end answers false and leaves
    // no item current, which is -1; SelectIndex then returns to the item last held, here 9. The
    // walk ends on slot 5, the one decided below.
    const struct {
        const char* key;
        // One signature serves every row: the calls whose result is not wanted are followed by a
        // comma and true.
        std::function<bool(ChoiceMenu&)> press;
        bool moved;
        int current;
    } steps[] = {
        {"next", [](ChoiceMenu& m) { return m.Move(1); }, true, 5},
        {"next", [](ChoiceMenu& m) { return m.Move(1); }, true, 9},
        {"past the end", [](ChoiceMenu& m) { return m.Move(1); }, false, -1},
        {"the index", [](ChoiceMenu& m) { return m.SelectIndex(), true; }, true, 9},
        {"previous", [](ChoiceMenu& m) { return m.Move(-1); }, true, 5},
        {"first", [](ChoiceMenu& m) { return m.SelectFirst(), true; }, true, 0},
        {"before the first", [](ChoiceMenu& m) { return m.Move(-1); }, false, -1},
        {"last", [](ChoiceMenu& m) { return m.SelectLast(), true; }, true, 9},
        {"previous", [](ChoiceMenu& m) { return m.Move(-1); }, true, 5},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        EXPECT_EQ(step.press(*menu), step.moved);
        EXPECT_EQ(menu->current(), step.current);
        // When current is -1 no slot matches, so all three items have to be dark.
        for (int slot : {0, 5, 9})
            EXPECT_EQ(menu->item(slot)->highlighted(), slot == step.current) << slot;
    }
    // Slot 9 opens last, 18 frames in; the menu takes no decision before.
    inputState.triggered = InputFunctionA;
    // The confirming key is down during the whole opening. Slot 9 waits 9 * 2 = 18 frames, and
    // until they are over the menu has to stay, or a key held from the text before it would choose
    // unseen.
    for (int n = 0; n < 18; ++n) {
        Frame();
        ASSERT_EQ(OpenChoiceMenu(game), menu) << n;
    }
    // The limit of 30 keeps a menu that does not close from hanging the test; the check after the
    // loop then fails.
    for (int n = 0; n < 30 && OpenChoiceMenu(game); ++n)
        Frame();
    EXPECT_EQ(OpenChoiceMenu(game), nullptr);
    // The script gets the slot, 5, and not the position in the list, which would be 1.
    EXPECT_EQ(GameVariable(22), 5);
    ASSERT_TRUE(game.waits.HasEnded(game, wait::Choice));
    EXPECT_EQ(gameState.choiceTexts[5][0], '\0');
    ASSERT_EQ(game.Keep<BacklogHistory>().size(), 1u);
    EXPECT_EQ(game.Keep<BacklogHistory>().entries().back().text,
              platform::gbk("【选择肢】@n　option 0@n＞option 5@n　option 9@n"));
}

TEST_F(ChoiceMenuTest, AMenuWithoutOptionsLetsTheScriptGoOnWithNoneChosen) {
    // Set to 1 beforehand so that the -1 at the end is known to have been written.
    SetGameVariable(22, 1);
    Open();
    // No menu is made without options, yet the script is already waiting. The wait has to end by
    // itself, or the script would stand still for good.
    EXPECT_EQ(OpenChoiceMenu(game), nullptr);
    Frame();
    EXPECT_TRUE(game.waits.HasEnded(game, wait::Choice));
    EXPECT_EQ(GameVariable(22), -1);
}

TEST_F(ChoiceMenuTest, HiddenWithTheWindowsItDecidesNothingAndComesBackLit) {
    Fill({2, 3});
    Open();
    ChoiceMenu* menu = OpenChoiceMenu(game);
    ASSERT_NE(menu, nullptr);
    // Slot 3 waits 6 frames before it opens, so 30 are plenty for both items and the menu to
    // become live.
    for (int n = 0; n < 30; ++n)
        Frame();
    ASSERT_EQ(menu->state, ChoiceMenu::Live);
    // The second item is taken, not the first, so that a menu which merely starts over when shown
    // again would fail below.
    menu->Select(3);
    game.hooks.Run(HookPoint::WindowsHidden, game);
    for (int n = 0; n < 30; ++n)
        Frame();
    for (int slot : {2, 3})
        EXPECT_EQ(menu->item(slot)->state, ChoiceItem::Hidden) << slot;
    inputState.triggered = InputFunctionA;
    Frame();
    EXPECT_EQ(OpenChoiceMenu(game), menu) << "nothing is chosen while hidden";
    // Frame keeps the key triggered, so it is cleared before the menu returns; otherwise it would
    // decide as soon as the menu is live.
    inputState = {};
    game.hooks.Run(HookPoint::WindowsShown, game);
    for (int n = 0; n < 30; ++n)
        Frame();
    EXPECT_EQ(menu->state, ChoiceMenu::Live);
    EXPECT_EQ(menu->current(), 3);
    EXPECT_TRUE(menu->item(3)->highlighted());
    EXPECT_FALSE(menu->item(2)->highlighted());
}

// The menu stops being the open one as soon as the hook has run, but its tasks may need some
// frames to be reaped.
TEST_F(ChoiceMenuTest, ANewPlayLeavesNoMenuBehind) {
    Fill({1});
    Open();
    ASSERT_NE(OpenChoiceMenu(game), nullptr);
    game.hooks.Run(HookPoint::NewPlay, game);
    EXPECT_EQ(OpenChoiceMenu(game), nullptr);
    for (int n = 0; n < 30; ++n)
        Frame();
    // Menu and items are tasks of their own, so everything is counted: the pending list too, since
    // a task not yet flushed is in no layer.
    int left = tasks.Pending().Count();
    for (int layer = 0; layer < kLayerCount; ++layer)
        left += tasks.Layer(layer).Count();
    EXPECT_EQ(left, 0);
}

} // namespace
} // namespace tavolle
