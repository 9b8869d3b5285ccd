// The tables screens plug into: the mode machine's dispatch and common return, the command
// table's dispatch and its word on commands not carried out yet, the waits, the frame points.

#include "game/game.h"
#include "game/modes.h"
#include "support/fake_game_operations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavolle {
namespace {

// Checks the registries of a Game: modes, script commands, waits, frame hooks and kept state. Each
// test registers small lambdas that append to a shared log or return a fixed value, drives the
// registry directly, then compares the log, the result or the captured stderr. The mode and wait
// are globals that the registries read or change, so they are reset before each test. Script
// commands go through one helper that builds the argument array and passes the fixture's text
// slots along.
class GameTablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gameMode = previousMode = mode::Normal;
        waitState = wait::Run;
    }
    // Runs one command through the table with these arguments.
    std::int32_t Call(int number, std::vector<std::int32_t> values = {}) {
        // Value-initialised, so arguments a test leaves out reach the handler as 0. The copy has
        // no bounds check: values may hold at most kMaxArguments entries.
        std::array<std::int32_t, ScriptVM::kMaxArguments> args{};
        std::copy(values.begin(), values.end(), args.begin());
        return game.commands.Execute(game, CommandCall{number, args, texts});
    }

    // Declared before game, which is constructed from it, and so destroyed after it.
    test::FakeGameOperations operations;
    Game game{operations};
    CommandCall::TextSlots texts{};
    // Declared last, so destroyed before game: a kept state that writes here must be released
    // before the test ends.
    std::vector<std::string> log;
};

TEST_F(GameTablesTest, TheModeStepRunsOnlyTheCurrentModesStepAndOpenRunsItsOpening) {
    game.modes.Register(mode::Backlog, {.open = [&](Game&) { log.push_back("open backlog"); },
                                        .step = [&](Game&) { log.push_back("step backlog"); }});
    game.modes.Register(mode::Config, {.step = [&](Game&) { log.push_back("step config"); }});
    // Adds nothing to the log, which the exact comparison below relies on.
    game.modes.Step(game); // normal play: nobody owns it
    game.modes.Open(game, mode::Backlog);
    EXPECT_EQ(gameMode, mode::Backlog);
    game.modes.Step(game);
    EXPECT_EQ(log, (std::vector<std::string>{"open backlog", "step backlog"}));
    EXPECT_TRUE(game.modes.Owns(mode::Config));
    EXPECT_FALSE(game.modes.Owns(mode::Title));
}

TEST_F(GameTablesTest, TheCommonReturnGoesBackToThePreviousModeUnlessAChoiceWaits) {
    game.modes.Register(mode::Auto, {.resume = [&](Game&) { log.push_back("auto resumed"); }});
    // previousMode is Auto in every row, so a row expecting Normal shows the wait overriding it.
    const struct {
        std::uint32_t wait;
        std::uint32_t expected;
    } cases[] = {
        {wait::Run, mode::Auto},
        {wait::Message, mode::Auto},
        {wait::Choice, mode::Normal},
        {wait::Map, mode::Normal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        log.clear();
        gameMode = mode::WindowsReshowing;
        previousMode = mode::Auto;
        waitState = c.wait;
        game.modes.Return(game);
        EXPECT_EQ(gameMode, c.expected);
        // The resume handler runs only when its mode really comes back; the Choice and Map rows
        // must leave the log empty.
        EXPECT_EQ(log.size(), c.expected == mode::Auto ? 1u : 0u);
    }
}

TEST_F(GameTablesTest, AModeCommandOrWaitHasOneOwner) {
    // Capturing starts before the registrations because the complaints are printed while they are
    // made.
    testing::internal::CaptureStderr();
    game.modes.Register(mode::Skip, {.step = [&](Game&) { log.push_back("first"); }});
    game.modes.Register(mode::Skip, {.step = [&](Game&) { log.push_back("second"); }});
    game.commands.Register(7, [](Game&, const CommandCall&) { return 1; });
    game.commands.Register(7, [](Game&, const CommandCall&) { return 2; });
    game.waits.Register(wait::Zoom, [](Game&) { return true; });
    game.waits.Register(wait::Zoom, [](Game&) { return false; });
    const std::string said = testing::internal::GetCapturedStderr();
    gameMode = mode::Skip;
    game.modes.Step(game);
    // The first registration stays in force and the second is dropped, for modes, commands and
    // waits alike.
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_EQ(Call(7), 1);
    EXPECT_TRUE(game.waits.HasEnded(game, wait::Zoom));
    EXPECT_NE(said.find("mode 0x20000 is registered twice"), std::string::npos) << said;
    EXPECT_NE(said.find("command 7 is registered twice"), std::string::npos) << said;
    EXPECT_NE(said.find("wait 0x10000 is registered twice"), std::string::npos) << said;
}

TEST_F(GameTablesTest, CommandsGetTheirArgumentsAndTextsAndReturnTheirResult) {
    game.commands.Register(82, [](Game&, const CommandCall& call) {
        return call[0] * 10 + call[1] + static_cast<std::int32_t>(call.Text(2).size());
    });
    std::snprintf(texts[2].data(), texts[2].size(), "abc");
    // 4 * 10 + 5 from the arguments, plus 3 for the length of "abc", gives 48.
    EXPECT_EQ(Call(82, {4, 5}), 48);
    const std::array<std::int32_t, ScriptVM::kMaxArguments> none{};
    EXPECT_EQ((CommandCall{82, none, texts}.Text(8)), "");
}

TEST_F(GameTablesTest, ACommandOfTheSetWithoutHandlerIsNamedOnceAndReturnsZero) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Call(1, {5}), 0);
    // A different argument, so the single notice is shown to depend on the command number alone.
    EXPECT_EQ(Call(1, {6}), 0);
    EXPECT_EQ(Call(9999), 0); // no command has this number: it does nothing, quietly
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string line = "script command 1 (";
    // Has to stop the test on failure: with npos, the position + 1 in the next check wraps to 0,
    // and that check would pass on missing output.
    ASSERT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line, said.find(line) + 1), std::string::npos) << said;
    EXPECT_NE(said.find("is not carried out yet"), std::string::npos) << said;
    EXPECT_EQ(said.find("9999"), std::string::npos) << said;
}

TEST_F(GameTablesTest, AWaitNobodyRegisteredNeverEnds) {
    game.waits.Register(wait::Shake, [](Game& g) { return g.motion.shake.amplitude == 0; });
    EXPECT_TRUE(game.waits.HasEnded(game, wait::Shake));
    game.motion.shake.amplitude = 3;
    EXPECT_FALSE(game.waits.HasEnded(game, wait::Shake));
    // Without a registered condition the answer is "not ended", so a script would stay in such a
    // wait.
    EXPECT_FALSE(game.waits.HasEnded(game, wait::DayChange));
}

TEST_F(GameTablesTest, HookPointsRunTheirStepsInTheOrderAttached) {
    game.hooks.Attach(HookPoint::TextAdvance, [&](Game&) { log.push_back("text"); });
    game.hooks.Attach(HookPoint::ControlDispatch, [&](Game&) { log.push_back("controls 1"); });
    game.hooks.Attach(HookPoint::ControlDispatch, [&](Game&) { log.push_back("controls 2"); });
    // Run in the opposite order to attaching, so the log proves that each point runs only its own
    // steps.
    game.hooks.Run(HookPoint::ControlDispatch, game);
    game.hooks.Run(HookPoint::TextAdvance, game);
    EXPECT_EQ(log, (std::vector<std::string>{"controls 1", "controls 2", "text"}));
}

TEST_F(GameTablesTest, AScreensStateIsKeptOncePerTypeAndFoundAgain) {
    struct Counter {
        int value = 0;
    };
    EXPECT_EQ(game.Find<Counter>(), nullptr);
    game.Keep<Counter>().value = 3;
    // A second Keep hands back the same object; a fresh one would hold 0.
    EXPECT_EQ(game.Keep<Counter>().value, 3);
    ASSERT_NE(game.Find<Counter>(), nullptr);
    EXPECT_EQ(game.Find<Counter>()->value, 3);
}

TEST_F(GameTablesTest, ReleasingTheScreensLeavesNoRegistrationAndNoState) {
    struct Released {
        std::vector<std::string>* log;
        ~Released() { log->push_back("state released"); }
    };
    Released& state = game.Keep<Released>(&log);
    // The handler refers to the kept state, so it must not outlive it: releasing has to drop both.
    game.commands.Register(12, [&state](Game&, const CommandCall&) { return state.log ? 1 : 0; });
    game.modes.Register(mode::Title, {});
    game.waits.Register(wait::Title, [](Game&) { return true; });
    game.hooks.Attach(HookPoint::NewPlay, [&](Game&) { log.push_back("hook"); });
    game.ReleaseScreens();
    EXPECT_EQ(log, std::vector<std::string>{"state released"});
    EXPECT_EQ(game.Find<Released>(), nullptr);
    EXPECT_FALSE(game.commands.Handles(12));
    EXPECT_FALSE(game.modes.Owns(mode::Title));
    EXPECT_FALSE(game.waits.Owns(wait::Title));
    game.hooks.Run(HookPoint::NewPlay, game);
    // Still one entry: the detached hook added nothing.
    EXPECT_EQ(log.size(), 1u);
}

} // namespace
} // namespace tavolle
