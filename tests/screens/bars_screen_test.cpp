// The menu bars' switch on a game of doubles: the script's two commands turn it on and off.

#include "game/game.h"
#include "screens/bars/bars_screen.h"
#include "support/fake_game_operations.h"

#include <gtest/gtest.h>

namespace tavolle {
namespace {

TEST(BarsScreen, TheScriptSwitchesTheBarsOnAndOff) {
    test::FakeGameOperations operations;
    Game game{operations};
    EXPECT_FALSE(BarsEnabled(game)); // not registered: no bars
    RegisterBarsScreen(game);
    const std::array<std::int32_t, ScriptVM::kMaxArguments> none{};
    const CommandCall::TextSlots texts{};
    const struct {
        int command;
        bool enabled;
    } steps[] = {{10, true}, {10, true}, {11, false}, {10, true}};
    for (const auto& step : steps) {
        EXPECT_EQ(game.commands.Execute(game, CommandCall{step.command, none, texts}), 0);
        EXPECT_EQ(BarsEnabled(game), step.enabled) << step.command;
    }
    EXPECT_TRUE(operations.calls.empty());
}

} // namespace
} // namespace tavolle
