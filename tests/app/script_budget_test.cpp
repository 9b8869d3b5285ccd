// A script that never waits for anything must not take the game with it: the script's work is
// bounded within each frame, the rest runs in the next, and the window's close still works.

#include "app/game_controller.h"
#include "game/modes.h"
#include "script/read_flags.h"
#include "support/mini_game_test.h"

#include <gmock/gmock.h>

#include <csignal>
#include <unistd.h>

namespace tavolle {
namespace {

using platform::EventType;
using platform::MessageBoxAnswer;

// Ends the test program with a message should a frame never end, instead of hanging the run.
class FrameWatchdog {
  public:
    explicit FrameWatchdog(unsigned seconds) {
        std::signal(SIGALRM, [](int) {
            constexpr char kMessage[] = "a frame never ended: the script took the game with it\n";
            [[maybe_unused]] auto written = ::write(2, kMessage, sizeof kMessage - 1);
            _exit(1);
        });
        ::alarm(seconds);
    }
    ~FrameWatchdog() {
        ::alarm(0);
        std::signal(SIGALRM, SIG_DFL);
    }
};

class ScriptBudgetTest : public test::MiniGameTest {};

// Loads itself at once, again and again; it has one scene (never reached), so it has read flags
// that its loads store.
constexpr const char* kLoadsItself = "entry 0\n"
                                     "if var[5] == 1 {\n"
                                     "    waitClick()\n"
                                     "}\n"
                                     "loadScript(\"System.bin\", 0)\n";

TEST_F(ScriptBudgetTest, AScriptThatNeverWaitsLeavesFramesAndTheCloseWorking) {
    const struct {
        const char* what;
        const char* script;
    } cases[] = {
        {"a loop of commands", "entry 0\nloop {\n    setVar(5, 1)\n}\n"},
        {"a script that loads itself", kLoadsItself},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game.systemScript = c.script;
        const FrameWatchdog watchdog(120);
        ASSERT_TRUE(Start());
        // Each of these frames ends (the watchdog fails the test otherwise); a still screen is
        // not presented again, so the frames are not counted by what reaches the window.
        driver->Steps(3);
        EXPECT_EQ(waitState, wait::Run) << "and the script goes on in the next";
        driver->host.messageBoxes.answer(MessageBoxAnswer::Yes);
        driver->host.windows.inject({.type = EventType::CloseRequest});
        EXPECT_FALSE(driver->Step()) << "the close question was answered Yes";
        driver.reset();
    }
}

// Loading a script stores the read flags of the one before: a script that loads another in a
// loop must not rewrite and sync Script.dat each time when no flag changed.
TEST_F(ScriptBudgetTest, ReadFlagsThatDidNotChangeAreNotWrittenAtEachLoad) {
    game.systemScript = kLoadsItself;
    const FrameWatchdog watchdog(120);
    ASSERT_TRUE(Start());
    driver->Steps(1);
    ASSERT_TRUE(std::filesystem::exists("Save/Script.dat"));
    writeFile("Save/Script.dat", "mark"); // shows whether the file is written again
    driver->Steps(2);
    EXPECT_EQ(readFile("Save/Script.dat"), test::bytesOf("mark"));
}

} // namespace
} // namespace tavolle
