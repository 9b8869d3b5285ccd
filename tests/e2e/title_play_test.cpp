// The title screen of the demo game through the real application and game controller on the
// platform doubles: what it shows by day and by night once its menu has eased in, and where
// its menu leads.

#include "app/game_controller.h"
#include "game/modes.h"
#include "input/scan_codes.h"
#include "platform/gbk.h"
#include "screens/title/title_screen.h"
#include "screens/title/title_screen_task.h"
#include "support/demo_game.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/scratch_dir.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavolle {
namespace {

class TitlePlay : public test::ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        ASSERT_NO_FATAL_FAILURE(test::linkDemoGame(dir()));
    }
    void TearDown() override {
        driver.reset();
        ScratchDir::TearDown();
    }
    // Starts the game at a local time and plays until the title's menu is live.
    void StartAt(platform::LocalTime local) {
        driver = std::make_unique<test::GameDriver>();
        driver->host.clock.setLocalTime(local);
        ASSERT_TRUE(driver->Start());
        ASSERT_TRUE(StepUntil([&] { return waitState == wait::Title; }));
    }
    Game& game() { return driver->game().game(); }
    TitleScreen* title() { return FindTitleScreen(game()); }
    bool StepUntil(const std::function<bool()>& done, int limit = 600) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            driver->Step();
        }
        return done();
    }
    void ExpectScreen(const std::string& golden) {
        ASSERT_NE(backBuffer, nullptr);
        // The logo and the menu carry text painted by the build in the installed face.
        test::ExpectGolden(golden, kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer),
                           {.channel = 40, .share = 0.004});
    }

    std::unique_ptr<test::GameDriver> driver;
};

TEST_F(TitlePlay, ByDayTheDayPictureWithTheMenuShown) {
    StartAt({.hour = 18, .minute = 59, .dayOfMonth = 3});
    EXPECT_EQ(gameMode, mode::Title);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(title()->currentItem(), title_item::NewGame);
    driver->Steps(8); // the first item's glow has grown
    ExpectScreen("title_by_day");
}

TEST_F(TitlePlay, ByNightTheNightPictureWithTheMenuShown) {
    StartAt({.hour = 5, .minute = 59, .dayOfMonth = 3});
    driver->Steps(8);
    ExpectScreen("title_by_night");
}

} // namespace
} // namespace tavolle
