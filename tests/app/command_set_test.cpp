// The game's command table against the compiler's: every command a script can call is
// carried out by the subsystem it drives, and the game carries out no number the compiler
// does not know.

#include "app/screen_list.h"
#include "game/game.h"
#include "script/command_table.h"
#include "support/fake_game_operations.h"

#include <gtest/gtest.h>

#include <set>

namespace tavolle {
namespace {

TEST(CommandSet, EveryCommandOfTheCompilersTableIsCarriedOut) {
    test::FakeGameOperations operations;
    Game game{operations};
    RegisterScreens(game);
    std::set<int> compiled;
    for (const CommandInfo& info : commandTable()) {
        compiled.insert(info.number);
        EXPECT_TRUE(game.commands.Handles(info.number))
            << info.number << " " << info.name << " is carried out by nobody";
    }
    for (int number = -1; number <= 130; ++number) {
        if (game.commands.Handles(number)) {
            EXPECT_TRUE(compiled.contains(number)) << number << " is not a command of the set";
        }
    }
}

} // namespace
} // namespace tavolle
