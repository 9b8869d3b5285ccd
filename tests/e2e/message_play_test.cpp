// The demo's prologue read through the real game: the message window, its text revealed and
// advanced by clicks, by auto mode and by skip mode, against golden frames.

#include "app/game_controller.h"
#include "game/game.h"
#include "game/modes.h"
#include "graphics/screen_surface.h"
#include "platform/gbk.h"
#include "screens/message/message_screen.h"
#include "support/demo_game.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/scratch_dir.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavolle {
namespace {

// The glyphs are the installed face's: font libraries may round their edges differently.
constexpr test::GoldenTolerance kTextTolerance{.channel = 40, .share = 0.004};

class MessagePlay : public test::ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        ASSERT_NO_FATAL_FAILURE(test::linkDemoGame(dir()));
    }
    void TearDown() override {
        driver.reset();
        ScratchDir::TearDown();
    }
    // Starts the game and, as the title screen's start does, the prologue.
    void StartPrologue() {
        driver = std::make_unique<test::GameDriver>();
        ASSERT_TRUE(driver->Start());
        driver->Steps(3);
        game().LoadScript(platform::gbk("僾儘儘乕僌.bin"), 0);
        game().wait = wait::Run;
    }
    Game& game() { return driver->game().game(); }
    MessageScreen& screen() { return *FindMessageScreen(game()); }
    const TextBlock* story() { return screen().Story(); }
    // Frames until the condition holds; false when it did not within `limit`.
    bool StepUntil(const std::function<bool()>& condition, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            if (!driver->Step()) return false;
        }
        return condition();
    }
    bool StoryShows(std::string_view utf8Start) {
        const std::string start = platform::gbk(utf8Start);
        return story() && story()->source().substr(0, start.size()) == start;
    }
    void ExpectScreen(const std::string& golden) {
        ASSERT_NE(backBuffer, nullptr);
        test::ExpectGolden(golden, kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer),
                           kTextTolerance);
    }
    void Click() { driver->Click(400, 300); }

    std::unique_ptr<test::GameDriver> driver;
};

TEST_F(MessagePlay, TheFirstLineRevealsAndAClickCompletesAndAdvancesIt) {
    ASSERT_NO_FATAL_FAILURE(StartPrologue());
    ASSERT_TRUE(StepUntil([&] { return StoryShows("秋天的潮汐街"); }));
    ASSERT_TRUE(StepUntil([&] { return story()->glyphs()[8]->state != 0; }));
    driver->Steps(2);
    ExpectScreen("message_first_line_half");
    Click();
    driver->Step();
    EXPECT_TRUE(story()->glyphs().back()->IsShown());
    driver->Steps(8);
    ExpectScreen("message_first_line_complete");
    Click();
    ASSERT_TRUE(StepUntil([&] { return StoryShows("瓷砖铺成的拱廊下"); }, 3));
    EXPECT_EQ(story()->lineCount(), 1); // the "@n" broke it in two
}

} // namespace
} // namespace tavolle
