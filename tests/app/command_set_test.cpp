// The game's command table against the compiler's: every command a script can call is
// carried out by the subsystem it drives, or is one whose screen is still to come and says
// so, once, when a script calls it.

#include "app/screen_list.h"
#include "game/game.h"
#include "game/modes.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "script/command_table.h"
#include "support/awaiting_commands.h"
#include "support/fake_game_operations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tavolle {
namespace {

TEST(CommandSet, EveryCommandOfTheCompilersTableIsCarriedOutOrAwaitsItsScreen) {
    test::FakeGameOperations operations;
    Game game{operations};
    RegisterScreens(game);
    std::set<int> compiled;
    for (const CommandInfo& info : commandTable()) {
        compiled.insert(info.number);
        EXPECT_TRUE(game.commands.Handles(info.number) ||
                    test::kAwaitingTheirScreens.contains(info.number))
            << info.number << " " << info.name << " is carried out by nobody";
    }
    for (int number = -1; number <= 130; ++number) {
        if (game.commands.Handles(number)) {
            EXPECT_TRUE(compiled.contains(number)) << number << " is not a command of the set";
        }
    }
    for (int number : test::kAwaitingTheirScreens)
        EXPECT_TRUE(compiled.contains(number)) << number;
}

TEST(CommandSet, ACommandNotCarriedOutYetSaysSoOnce) {
    SetConfigDefaults(config);
    ClearGameState(gameState);
    gameMode = mode::Normal;
    waitState = wait::Run;
    test::FakeGameOperations operations;
    Game game{operations};
    RegisterScreens(game);
    CommandCall::TextSlots texts{};
    const std::array<std::int32_t, ScriptVM::kMaxArguments> args{};
    testing::internal::CaptureStderr();
    for (int round = 0; round < 2; ++round) {
        for (int number : test::kAwaitingTheirScreens) {
            if (!game.commands.Handles(number)) {
                EXPECT_EQ(game.commands.Execute(game, CommandCall{number, args, texts}), 0);
            }
        }
    }
    const std::string said = testing::internal::GetCapturedStderr();
    for (int number : test::kAwaitingTheirScreens) {
        if (game.commands.Handles(number)) continue;
        const std::string line = "script command " + std::to_string(number) + " (" +
                                 std::string(findCommand(number)->name) +
                                 ") is not carried out yet";
        const auto first = said.find(line);
        EXPECT_NE(first, std::string::npos) << number;
        EXPECT_EQ(said.find(line, first + 1), std::string::npos) << number << " spoke twice";
    }
    EXPECT_EQ(waitState, wait::Run); // none of them set a wait that nobody would end
}

} // namespace
} // namespace tavolle
