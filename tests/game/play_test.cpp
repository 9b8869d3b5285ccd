// Story play's own registrations on a game of doubles: the modes that end on their own and
// what they ask the coordinator for, and a configuration that cannot be written.

#include "game/game.h"
#include "game/info_line.h"
#include "game/modes.h"
#include "game/play.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "platform/fakes/fake_font_service.h"
#include "platform/gbk.h"
#include "support/fake_game_operations.h"
#include "support/scoped_font_service.h"
#include "support/scratch_dir.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"

#include <gtest/gtest.h>

namespace tavolle {
namespace {

// Steps the registered play modes on a Game whose operations only record what is asked of them.
// The globals gameMode, waitState, inputState and config outlive a test, so SetUp puts them back
// before it registers commands, motion and modes. A test then sets a mode and a wait by hand,
// calls game.modes.Step for one frame, and reads the outcome from the same globals and from
// operations.calls. The scratch directory keeps the configuration file of the last test away from
// real ones.
class PlayTest : public test::ScratchDir {
  protected:
    void SetUp() override {
        test::ScratchDir::SetUp();
        SetConfigDefaults(config);
        inputState = InputState{};
        gameMode = previousMode = mode::Normal;
        waitState = wait::Message;
        game.tasks = &tasks;
        RegisterPlayCommands(game);
        RegisterScreenMotion(game);
        RegisterPlayModes(game);
    }

    // Members are built in this order: game takes operations and tasks takes effects, so each has
    // to stand below what it is given.
    test::FakeGameOperations operations;
    Game game{operations};
    PlainScreenEffects effects;
    TaskManager tasks{effects};
};

TEST_F(PlayTest, TheModesThatEndOnTheirOwnMoveOnWithNoFadeLeft) {
    // Ending moves to Exiting without asking for anything; Quit comes only from a step of Exiting
    // itself. Exiting has no next mode, so its recorded call is the only sign that the step did
    // its work.
    const struct {
        std::uint32_t mode;
        std::uint32_t next;
        std::uint32_t nextWait;
        std::vector<std::string> calls;
    } cases[] = {
        {mode::ReturningToTitle,
         mode::Normal,
         wait::Run,
         {"ResetGameState", "LoadScript System.bin 1"}},
        {mode::Ending, mode::Exiting, wait::Message, {}},
        {mode::Exiting, mode::Exiting, wait::Message, {"Quit"}}, // no system voice plays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The recorder adds up over steps, so without this the title's two calls would still be
        // there when Ending expects none.
        operations.calls.clear();
        gameMode = c.mode;
        waitState = wait::Message;
        game.modes.Step(game);
        EXPECT_EQ(gameMode, c.next);
        EXPECT_EQ(waitState, c.nextWait);
        EXPECT_EQ(operations.calls, c.calls);
    }
}

TEST_F(PlayTest, TheReturnToTheTitleAndTheEndWaitForTheMessageWindowToGo) {
    bool windowGone = false;
    // The flag is captured by reference, which lets the test change the wait's answer between two
    // steps of one mode.
    game.waits.Register(wait::WindowGone, [&windowGone](Game&) { return windowGone; });
    for (const std::uint32_t m : {mode::ReturningToTitle, mode::Ending}) {
        SCOPED_TRACE(m);
        windowGone = false;
        gameMode = m;
        game.modes.Step(game);
        EXPECT_EQ(gameMode, m); // the window still closing
        windowGone = true;
        game.modes.Step(game);
        EXPECT_NE(gameMode, m);
    }
}

TEST_F(PlayTest, SkipEndsOnUnreadTextUnderReadOnlySkipAndOnAChoice) {
    // The third row differs from the second only in the unread scene, and that alone ends the
    // skip. The fourth ends on the choice although its scene is read and read-only skip is off.
    const struct {
        bool readOnly, sceneRead;
        std::uint32_t wait;
        bool ends;
    } cases[] = {
        {false, false, wait::Message, false},
        {true, true, wait::Message, false},
        {true, false, wait::Message, true},
        {false, true, wait::Choice, true},
    };
    for (const auto& c : cases) {
        config.skipReadOnly = c.readOnly;
        operations.sceneRead = c.sceneRead;
        gameMode = mode::Skip;
        waitState = c.wait;
        game.modes.Step(game);
        EXPECT_EQ(gameMode, c.ends ? mode::Normal : mode::Skip)
            << c.readOnly << c.sceneRead << c.wait;
    }
}

TEST_F(PlayTest, AConfigurationThatCannotBeWrittenTellsThePlayer) {
    platform::FakeFontService fonts;
    const test::ScopedFontService installed{fonts};
    // The configuration goes to Save/Config.dat, and a plain file named Save leaves no folder to
    // write it into.
    writeFile("Save", "a file where the folder should be");
    testing::internal::CaptureStderr(); // a command not carried out would speak here
    EXPECT_FALSE(game.SaveConfiguration());
    testing::internal::GetCapturedStderr();
    tasks.FlushPending();
    ASSERT_NE(CurrentInfo(), nullptr);
    EXPECT_EQ(CurrentInfo()->text(), platform::gbk("设定保存失败"));
}

} // namespace
} // namespace tavolle
