// The story's state that commands leave behind: the calendar, the events, the lasting flags
// and the choice texts; calls whose index is outside its table; the executor's rules (no
// command while a saved game finishes loading, nothing for an argument out of range).

#include "game/calendar.h"
#include "game/game.h"
#include "game/modes.h"
#include "game/play.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "resources/data_tables.h"
#include "script/command_table.h"
#include "support/fake_game_operations.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace tavolle {
namespace {

// Runs story commands by number and checks what they leave in the globals gameState and config,
// and which operations they ask for. SetUp resets both records and the event table, then registers
// the handlers. Call hands its arguments straight to the registered handler, so a handler's own
// index checks are tested. ExecutorTest goes through GameScript instead, where argument ranges and
// the current mode are checked before a handler runs.
class StoryCommandsTest : public test::ScratchDir {
  protected:
    void SetUp() override {
        test::ScratchDir::SetUp();
        // Commands that change lasting flags write Save/Config.dat at once, so the folder is there
        // before any of them runs.
        std::filesystem::create_directories("Save");
        SetConfigDefaults(config);
        ClearGameState(gameState);
        dataTables.events = {};
        for (int n = 0; n < kEventCount; ++n) {
            EventRecord& event = dataTables.events[static_cast<std::size_t>(n)];
            // Days stop at 28, so every date exists in its month. Event 7, for example, gets month
            // 10 + 1 = 11 and day 8.
            event.month = 10 + n % 3; // October to December
            event.day = 1 + n % 28;
            // No character has the number -1, so an event counts for someone only after a test
            // assigns it.
            event.firstCharacter = -1;
            event.secondCharacter = -1;
        }
        gameMode = previousMode = mode::Normal;
        waitState = wait::Run;
        RegisterPlayCommands(game);
        RegisterStoryCommands(game);
    }

    // Arguments that are not given stay 0. The values are copied without a check, so there must be
    // no more than kMaxArguments of them.
    std::int32_t Call(int number, std::vector<std::int32_t> values = {}) {
        std::array<std::int32_t, ScriptVM::kMaxArguments> args{};
        std::copy(values.begin(), values.end(), args.begin());
        return game.commands.Execute(game, CommandCall{number, args, texts});
    }
    // Clearing the slot first ends the text with a zero and removes the rest of a longer one set
    // before. The text has to be shorter than the slot for that zero to remain.
    void SetText(int position, const std::string& text) {
        auto& slot = texts[static_cast<std::size_t>(position)];
        slot.fill('\0');
        std::memcpy(slot.data(), text.data(), text.size());
    }

    test::FakeGameOperations operations;
    Game game{operations};
    CommandCall::TextSlots texts{};
};

TEST_F(StoryCommandsTest, DatesGetTheirWeekdaysAndTheTimeIndexMovesByBlocks) {
    // Script times are hundredths of a second at 60 frames a second, cut down: 100 gives 60
    // frames, while 1 gives 0.6 and so none.
    EXPECT_EQ(FramesOf(100), 60);
    EXPECT_EQ(FramesOf(1), 0);

    // October 4 is weekday 0. November 3 comes 30 days later, 30 mod 7 = 2, and December 31 comes
    // 88 days later, 88 mod 7 = 4. The weekday set before differs from the expected one in every
    // row but the last, so a command that left it alone would be noticed.
    const struct {
        int month, day, weekdayBefore, weekday;
    } dates[] = {
        {11, 3, 0, 2}, {10, 5, 0, 1}, {12, 31, 0, 4},
        {10, 4, 6, 0}, {9, 1, 5, 5}, // outside the story's months the weekday stays
    };
    for (const auto& d : dates) {
        gameState.weekday = d.weekdayBefore;
        Call(22, {d.month, d.day});
        EXPECT_EQ(gameState.month, d.month);
        EXPECT_EQ(gameState.day, d.day);
        EXPECT_EQ(gameState.weekday, d.weekday) << d.month << "/" << d.day;
    }

    const struct {
        int before, after;
    } blocks[] = {{5, 8}, {8, 12}, {0, 4}, {219, 220}, {220, 220}, {222, 222}};
    for (const auto& b : blocks) {
        gameState.timeIndex = b.before;
        Call(26);
        EXPECT_EQ(gameState.timeIndex, b.after) << b.before;
        const EventRecord& event = dataTables.events[static_cast<std::size_t>(b.after)];
        // Without a move the date is not set again: at 222 it is still that of event 220 from the
        // rows before.
        if (b.after != b.before) {
            EXPECT_EQ(gameState.month, event.month);
            EXPECT_EQ(gameState.day, event.day);
            EXPECT_EQ(gameState.weekday, Weekday(event.month, event.day, -1));
        }
    }

    Call(86, {7});
    EXPECT_EQ(Call(87), 7);
    EXPECT_EQ(gameState.month, dataTables.events[7].month);
    EXPECT_EQ(gameState.day, dataTables.events[7].day);
}

TEST_F(StoryCommandsTest, TheZoomsTargetIsItsPercentOfNaturalSize) {
    RegisterScreenMotion(game);
    // The factor is 256 x percent / 100, cut down: 33 percent is 84.48 and becomes 84. It goes
    // both to the running zoom and to the state that is saved.
    for (const auto& [percent, factor] : {std::pair{150, 384}, {33, 84}, {100, 256}}) {
        Call(68, {percent, 400, 300, 0, 100, 0});
        EXPECT_EQ(game.motion.zoom.target, factor) << percent;
        EXPECT_EQ(gameState.zoomFactor, factor) << percent;
    }
}

TEST_F(StoryCommandsTest, EventsAndLastingFlagsAreReadAndWritten) {
    // 543 is the last index of its table, as are 33 and 38 for the flags and the music below; one
    // more is refused.
    config.visualSeen[543] = 1;
    config.eventStates[5] = 3;
    gameState.eventVisited[9] = 1;
    EXPECT_EQ(Call(90, {543}), 1);
    EXPECT_EQ(Call(89, {5}), 3);
    EXPECT_EQ(Call(88, {9}), 1);
    EXPECT_EQ(Call(88, {10}), 0);

    Call(85, {33});
    EXPECT_EQ(config.persistentFlags[33], 1);
    Call(91, {38});
    EXPECT_EQ(config.musicHeard[38], 1);
    EXPECT_TRUE(readFile("Save/Config.dat").size() > 0); // written at once

    // Visited events of character 2 that count toward the totals: 20 and 22, not 21 (left
    // out), nor 23 (not visited).
    for (int n : {20, 21, 22, 23})
        dataTables.events[static_cast<std::size_t>(n)].firstCharacter = 4;
    dataTables.events[22].secondCharacter = 2;
    dataTables.events[20].firstCharacter = 2;
    dataTables.events[21].firstCharacter = 2;
    dataTables.events[21].kind = event_kind::Important;
    dataTables.events[23].secondCharacter = 2;
    for (int n : {20, 21, 22})
        gameState.eventVisited[n] = 1;
    // A character counts in either place of an event. Event 22 has 4 first and 2 second, so it
    // adds one to both totals.
    EXPECT_EQ(Call(92, {2}), 2);
    EXPECT_EQ(Call(92, {4}), 1); // 22; 23 is not visited
}

TEST_F(StoryCommandsTest, GoingToAnEventSetsItsDateAndStateAndLoadsItsScript) {
    dataTables.events[40].script = "ev_kitchen.bin";
    // The state is only ever raised here: event 40 goes from 0 to 2, while 41 already stands at 3
    // and must not drop to 2.
    config.eventStates[41] = 3;
    dataTables.events[41].script = "ev_arcade.bin";
    Call(94, {40});
    EXPECT_EQ(gameState.timeIndex, 40);
    EXPECT_EQ(gameState.month, dataTables.events[40].month);
    EXPECT_EQ(gameState.eventVisited[40], 1);
    EXPECT_EQ(config.eventStates[40], 2);
    Call(94, {41});
    EXPECT_EQ(config.eventStates[41], 3); // a finished event stays finished
    // The order counts as well: the read flags are stored before the new script is loaded.
    EXPECT_EQ(operations.calls,
              (std::vector<std::string>{"StoreReadFlags", "LoadScript ev_kitchen.bin 0",
                                        "StoreReadFlags", "LoadScript ev_arcade.bin 0"}));
}

TEST_F(StoryCommandsTest, ChoiceTextsAreCutBetweenCharacters) {
    const std::string zhong = "\xD6\xD0";
    std::string text(62, 'a');
    // Cutting at 63 bytes would keep the first byte of the two-byte character without its second,
    // so the text ends before it, at 62.
    SetText(1, text + zhong); // 64 bytes: the character does not fit the 63
    Call(13, {15, 0});
    EXPECT_EQ(std::string(gameState.choiceTexts[15]), text);
    SetText(1, "go@n");
    Call(13, {0, 0});
    EXPECT_EQ(std::string(gameState.choiceTexts[0]), "go@n");
}

TEST_F(StoryCommandsTest, IndicesOutsideTheirTablesChangeNothing) {
    // Handlers called directly, past the executor's own check.
    const GameState before = gameState;
    const ConfigRecord configBefore = config;
    // With a text in the slot, command 13 has something to store, and a write that should not
    // happen would show.
    SetText(1, "text");
    // The indices are -1 and the first one past each table: 16 choices, 34 flags, 223 events, 544
    // visuals, 39 pieces of music.
    const struct {
        int command;
        std::int32_t index;
    } cases[] = {{13, 16}, {13, -1},  {85, 34}, {85, -1},  {86, 223},
                 {86, -1}, {88, 223}, {88, -1}, {89, 223}, {90, 544},
                 {90, -1}, {91, 39},  {91, -1}, {94, 223}, {94, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Call(c.command, {c.index, 0}), 0) << c.command << " " << c.index;
    // The whole records are compared, so a write that lands in a neighbouring field is found too.
    EXPECT_EQ(std::memcmp(&before, &gameState, sizeof before), 0);
    EXPECT_EQ(std::memcmp(&configBefore, &config, sizeof config), 0);
    EXPECT_TRUE(operations.calls.empty());
}

// The executor between the script machine and the table.
class ExecutorTest : public StoryCommandsTest {
  protected:
    // Unlike Call, this takes the script machine's way in, through the executor's checks.
    std::int32_t Run(int number, std::vector<std::int32_t> values) {
        std::array<std::int32_t, ScriptVM::kMaxArguments> args{};
        std::copy(values.begin(), values.end(), args.begin());
        return script.ExecuteCommand(number, args);
    }
    GameScript script{game};
};

TEST_F(ExecutorTest, ACallWithAnArgumentOutOfItsRangeDoesNothing) {
    int ran = 0;
    // The real handlers are dropped, since they would act on the values tried below. An answer of
    // 7 then means that the call got through, and 0 that it was stopped.
    game.commands = {}; // every command of the set answers 7 when it runs
    for (const CommandInfo& info : commandTable())
        game.commands.Register(info.number, [&ran](Game&, const CommandCall&) {
            ++ran;
            return 7;
        });
    // Every bounded number argument of every command, just inside and just outside.
    for (const CommandInfo& info : commandTable()) {
        for (std::size_t i = 0; i < info.arguments.size(); ++i) {
            const CommandArgument& argument = info.arguments[i];
            if (argument.kind != ArgumentKind::Number) continue;
            // Built anew for each argument, so the out-of-range value tried for one is not still
            // there when the next is tested.
            std::vector<std::int32_t> values(info.arguments.size());
            // Every other argument gets the value nearest 0 in its range, such as 1 for 1 .. 100,
            // so only argument i can stop the call.
            for (std::size_t j = 0; j < values.size(); ++j)
                values[j] = std::max(info.arguments[j].min, std::min(info.arguments[j].max, 0));
            // Taken in 64 bits, since one below INT32_MIN or above INT32_MAX does not fit the
            // argument's type. Such values cannot be passed and are skipped.
            for (const std::int64_t value :
                 {std::int64_t{argument.min} - 1, std::int64_t{argument.min},
                  std::int64_t{argument.max}, std::int64_t{argument.max} + 1}) {
                if (value < INT32_MIN || value > INT32_MAX) continue;
                values[i] = static_cast<std::int32_t>(value);
                const bool fits = value >= argument.min && value <= argument.max;
                ran = 0;
                EXPECT_EQ(Run(info.number, values), fits ? 7 : 0)
                    << info.name << " " << argument.name << " = " << value;
                EXPECT_EQ(ran, fits ? 1 : 0);
            }
        }
    }
}

TEST_F(ExecutorTest, WhileASavedGameFinishesLoadingEveryCommandIsIgnored) {
    // Command 81 stores 9 in variable 3 and 82 reads it back. While loading finishes the read
    // answers 0 and the write of 5 is dropped, so the last read still finds 9.
    Run(81, {3, 9});
    gameMode = mode::LoadDone;
    EXPECT_EQ(Run(82, {3}), 0);
    Run(81, {3, 5});
    Run(6, {100, 0});
    EXPECT_EQ(waitState, wait::Run);
    gameMode = mode::Normal;
    EXPECT_EQ(Run(82, {3}), 9);
}

} // namespace
} // namespace tavolle
