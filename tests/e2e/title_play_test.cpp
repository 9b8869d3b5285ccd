// The title screen of the demo game through the real application and game controller on the
// platform doubles: what it shows by day and by night once its menu has eased in, and where
// its menu leads.

#include "app/game_controller.h"
#include "game/modes.h"
#include "input/scan_codes.h"
#include "persist/game_state.h"
#include "platform/gbk.h"
#include "screens/bars/bars_screen.h"
#include "screens/message/message_screen.h"
#include "screens/scene/scene_screen.h"
#include "screens/scene/scenery.h"
#include "screens/title/title_screen.h"
#include "screens/title/title_screen_task.h"
#include "sound/channels/sound_channels.h"
#include "support/demo_game_test.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/play_until.h"
#include "support/scratch_dir.h"
#include "text/text_block.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavolle {
namespace {

class TitlePlay : public test::DemoGameTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp()); }
    // Starts the game at a local time and plays until the title's menu is live.
    void StartAt(platform::LocalTime local) {
        driver = std::make_unique<test::GameDriver>();
        driver->host.clock.setLocalTime(local);
        ASSERT_TRUE(driver->Start());
        driver->Steps(1); // the start-up script plays the opening movie; a click ends it
        driver->Click(400, 300);
        ASSERT_TRUE(StepUntil([&] { return waitState == wait::Title; }));
    }
    TitleScreen* title() { return FindTitleScreen(game()); }
    testing::AssertionResult StepUntil(const std::function<bool()>& done, int limit = 600) {
        return test::PlayUntil(*driver, done, limit);
    }
    void ExpectScreen(const std::string& golden) {
        ASSERT_NE(backBuffer, nullptr);
        // The logo and the menu carry text painted by the build in the installed face.
        test::ExpectGolden(golden, kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer),
                           {.channel = 40, .share = 0.004});
    }
};

TEST_F(TitlePlay, ByDayTheDayPictureWithTheMenuShown) {
    StartAt({.hour = 18, .minute = 59, .dayOfMonth = 3});
    EXPECT_EQ(gameMode, mode::Title);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(title()->currentItem(), title_item::NewGame);
    EXPECT_TRUE(driver->game().IsCurrentSceneRead()); // every scene, while the title is there
    // The title's music plays.
    const MusicTask* music = game().channels->music(MusicSlot::A);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->stream().isPlaying());
    driver->Steps(8); // the first item's glow has grown
    ExpectScreen("title_by_day");
}

TEST_F(TitlePlay, ByNightTheNightPictureWithTheMenuShown) {
    StartAt({.hour = 5, .minute = 59, .dayOfMonth = 3});
    driver->Steps(8);
    ExpectScreen("title_by_night");
}

TEST_F(TitlePlay, NewGameFadesTheTitleOutAndStartsThePrologue) {
    StartAt({.hour = 10});
    driver->Tap(KeyEnter);
    // The title closes while the screen fades out; then the main story runs from its start.
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(title()->state, TitleScreen::StartingStory);
    ASSERT_TRUE(StepUntil([&] { return title() == nullptr; }, 120));
    EXPECT_EQ(gameMode, mode::Normal);
    EXPECT_EQ(std::string_view(gameState.scriptName), platform::gbk("僾儘儘乕僌.bin"));
    EXPECT_FALSE(driver->game().IsCurrentSceneRead()); // never read before
    // Its first steps: the bars on, the street shown, and its first line in the message
    // window, waiting for the player.
    const MessageScreen* message = FindMessageScreen(game());
    ASSERT_NE(message, nullptr);
    const std::string firstLine = platform::gbk("秋天的潮汐街，是被面包的香气叫醒的。");
    ASSERT_TRUE(StepUntil(
        [&] { return message->Story() && message->Story()->source() == firstLine; }, 600));
    EXPECT_TRUE(BarsEnabled(game()));
    const Scenery* scene = FindScenery(game());
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->CurrentVisual(), nullptr);
    EXPECT_EQ(gameState.visual, 0); // the street
}

TEST_F(TitlePlay, TheArrowsWrapAroundTheMenuAndTheSideStoriesComeBackOnCancel) {
    StartAt({.hour = 10});
    driver->Tap(KeyUp); // from the first item to the last
    EXPECT_EQ(title()->currentItem(), title_item::Leave);
    driver->Tap(KeyDown);
    EXPECT_EQ(title()->currentItem(), title_item::NewGame);
    driver->Tap(KeyDown);
    driver->Tap(KeyDown);
    EXPECT_EQ(title()->currentItem(), title_item::SideStories);
    driver->Tap(KeyEnter);
    ASSERT_TRUE(StepUntil([&] { return title()->state == TitleScreen::SubLive; }, 120));
    EXPECT_EQ(title()->items().size(), std::size_t{kSubItemCount});
    driver->Steps(32); // the side stories' banner has come up
    EXPECT_EQ(title()->pacLevel(), 256);
    ExpectScreen("title_side_stories");
    driver->Tap(KeyUp);
    EXPECT_EQ(title()->currentItem(), kSubItemBack);
    driver->Click(400, 300, platform::PointerButton::Right);
    ASSERT_TRUE(StepUntil([&] { return title()->state == TitleScreen::MenuLive; }, 120));
    EXPECT_EQ(title()->items().size(), std::size_t{title_item::Count});
    EXPECT_EQ(title()->currentItem(), title_item::NewGame);
}

TEST_F(TitlePlay, ASideStoryStartsItsOwnScript) {
    StartAt({.hour = 10});
    driver->Tap(KeyDown);
    driver->Tap(KeyDown);
    driver->Tap(KeyEnter);
    ASSERT_TRUE(StepUntil([&] { return title()->state == TitleScreen::SubLive; }, 120));
    driver->Tap(KeyDown); // the second side story
    driver->Tap(KeyEnter);
    ASSERT_TRUE(StepUntil([&] { return title() == nullptr; }, 120));
    EXPECT_EQ(std::string_view(gameState.scriptName), "vestry2.bin");
}

TEST_F(TitlePlay, PointingAtAnItemHighlightsItAndClickingDecidesIt) {
    StartAt({.hour = 10});
    driver->MoveMouse(400, 320 + 34 * title_item::Leave);
    driver->Steps(1);
    EXPECT_EQ(title()->currentItem(), title_item::Leave);
    driver->Click(400, 320 + 34 * title_item::Leave);
    driver->Steps(1);
    EXPECT_EQ(title()->state, TitleScreen::Leaving);
    ASSERT_TRUE(StepUntil([&] { return title() == nullptr; }, 120));
    EXPECT_EQ(gameMode, mode::Exiting);
}

TEST_F(TitlePlay, ReturningToTheTitleFromTheStoryComesBackHere) {
    StartAt({.hour = 10});
    driver->Tap(KeyEnter);
    ASSERT_TRUE(StepUntil([&] { return title() == nullptr; }, 120));
    driver->Steps(30);
    // What a confirmed return to the title does: the scene fades, then the return mode.
    driver->game().FadeOutAll(50);
    gameMode = mode::ReturningToTitle;
    waitState = wait::Stopped;
    ASSERT_TRUE(StepUntil([&] { return title() != nullptr; }, 120));
    ASSERT_TRUE(StepUntil([&] { return waitState == wait::Title; }, 120));
    EXPECT_EQ(gameMode, mode::Title);
    EXPECT_EQ(title()->currentItem(), title_item::NewGame);
    EXPECT_EQ(std::string_view(gameState.scriptName), "System.bin");
}

TEST_F(TitlePlay, SnowFallsOnTheTwentyFifth) {
    StartAt({.hour = 21, .dayOfMonth = 25});
    ASSERT_NE(title()->background(), nullptr);
    EXPECT_GE(title()->background()->FlakeCount(), 50);
    driver->Steps(8);
    ExpectScreen("title_snow_by_night");
    driver.reset();
    StartAt({.hour = 21, .dayOfMonth = 24});
    EXPECT_EQ(title()->background()->FlakeCount(), 0);
}

} // namespace
} // namespace tavolle
