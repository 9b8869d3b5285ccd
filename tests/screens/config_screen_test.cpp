// The config page on a game of doubles: the menu bars it asks for while open, and where the
// menu bar's close button takes the game, opened from the play or from the title.

#include "controls/control_board.h"
#include "controls/control_kinds.h"
#include "game/game.h"
#include "game/modes.h"
#include "persist/config.h"
#include "screens/config/config_screen.h"
#include "support/fake_game_operations.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"

#include <gtest/gtest.h>

namespace tavolle {
namespace {

class ConfigScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetConfigDefaults(config);
        config.fastMenus = 1; // the page is there at once and gone at once
        game.tasks = &tasks;
        controls::ControlBoard& board = game.Keep<controls::ControlBoard>();
        board.menuBars = {.show = [this] { ++shown; }, .hide = [this] { ++hidden; }};
        RegisterConfigScreen(game);
        ASSERT_NE(CreateConfigMenu(game), nullptr);
        Frame();
    }
    void Frame() {
        game.modes.Step(game);
        tasks.UpdateAll();
        tasks.FlushPending();
        tasks.ReapKilled();
    }
    // The page opened as the top bar or the title opens it, and shown.
    void Open(bool fromTitle) {
        game.title.present = [fromTitle] { return fromTitle; };
        game.title.reshow = [this] { ++reshown; };
        ASSERT_TRUE(OpenConfigMenu(game));
        game.modes.Open(game, mode::ConfigOpening);
        Frame();
        ASSERT_EQ(game.mode, mode::Config);
    }

    test::FakeGameOperations operations;
    Game game{operations};
    ConfigRecord& config = game.config;
    PlainScreenEffects effects;
    TaskManager tasks{effects};
    int shown = 0, hidden = 0, reshown = 0;
};

TEST_F(ConfigScreenTest, TheCloseButtonLeavesThePageForWhereItWasOpenedFrom) {
    const struct {
        const char* what;
        bool fromTitle;
        std::uint32_t modeAfter;
        int reshown;
    } cases[] = {
        {"from the play: the windows come back", false, mode::WindowsReshowing, 0},
        {"from the title: the title comes back", true, mode::Title, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shown = hidden = reshown = 0;
        ASSERT_NO_FATAL_FAILURE(Open(c.fromTitle));
        EXPECT_EQ(shown, 1) << "the menu bar and the tabs come with the page";
        EXPECT_EQ(hidden, 0);
        LeaveConfigMenu(game);
        EXPECT_EQ(game.mode, c.modeAfter);
        EXPECT_EQ(reshown, c.reshown);
        EXPECT_EQ(hidden, 1) << "and go with it";
        Frame();
        EXPECT_FALSE(ConfigMenuOpen(game));
        EXPECT_EQ(game.Find<controls::ControlBoard>()->at(controls::id::FirstConfig), nullptr);
    }
}

TEST_F(ConfigScreenTest, ClosingBeforeThePlayEndsKeepsTheModeAndAClosedPageIsLeftAlone) {
    ASSERT_NO_FATAL_FAILURE(Open(false));
    CloseConfigMenu(game);
    EXPECT_EQ(game.mode, mode::Config) << "the return to the title or the exit sets the mode";
    EXPECT_EQ(hidden, 1);
    Frame();
    EXPECT_FALSE(ConfigMenuOpen(game));
    game.mode = mode::Config;
    LeaveConfigMenu(game); // nothing open: nothing happens, nothing is hidden twice
    CloseConfigMenu(game);
    EXPECT_EQ(hidden, 1);
}

} // namespace
} // namespace tavolle
