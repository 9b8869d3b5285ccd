// The backlog and the music title on the demo's prologue, through the real game: the first
// lines read again, the list scrolled by the wheel, the keys and the pad, a voice replayed
// from it, and the title of the morning's music at the top right.

#include "app/game_controller.h"
#include "game/backlog.h"
#include "game/game.h"
#include "game/modes.h"
#include "graphics/screen_surface.h"
#include "input/scan_codes.h"
#include "persist/config.h"
#include "platform/gbk.h"
#include "screens/backlog/backlog_box.h"
#include "screens/backlog/backlog_screen.h"
#include "screens/backlog/music_title.h"
#include "screens/message/message_screen.h"
#include "sound/channels/sound_channels.h"
#include "support/demo_game_test.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/play_until.h"
#include "support/scratch_dir.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tavolle {
namespace {

// The glyphs are the installed face's: font libraries may round their edges differently.
constexpr test::GoldenTolerance kTextTolerance{.channel = 40, .share = 0.004};

class BacklogPlay : public test::DemoGameTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp()); }
    void StartPrologue(bool withJoystick = false) {
        driver = std::make_unique<test::GameDriver>();
        driver->host.input.withJoystick = withJoystick;
        ASSERT_TRUE(driver->Start());
        ASSERT_TRUE(driver->PassTheOpening());
        game().LoadScript(platform::gbk("僾儘儘乕僌.bin"), 0);
        game().wait = wait::Run;
    }
    const TextBlock* story() { return FindMessageScreen(game())->Story(); }
    testing::AssertionResult StepUntil(const std::function<bool()>& condition, int limit = 3000) {
        return test::PlayUntil(*driver, condition, limit);
    }
    // Clicks on through the story until the history holds `count` messages and the last one
    // shows complete.
    testing::AssertionResult ReadLines(std::size_t count) {
        int frame = 0;
        return StepUntil([&] {
            if (BacklogOf(game()).size() >= count && story() && story()->HasStarted() &&
                story()->glyphs().back()->IsShown())
                return true;
            if (++frame % 4 == 0 && story() && story()->HasStarted()) Click();
            return false;
        });
    }
    // The wheel turned away from the player opens the backlog; the boxes fade in.
    backlog::BacklogScreen* OpenByWheel() {
        driver->TurnWheel(120);
        driver->Steps(1);
        backlog::BacklogScreen* screen = OpenBacklogScreen(game());
        if (!screen) return nullptr;
        StepUntil([&] { return screen->state == backlog::BacklogScreen::Live; });
        driver->Steps(8); // the glow of the selected box, and the scroll bar, settle
        return screen;
    }
    void ExpectScreen(const std::string& golden) {
        ASSERT_NE(backBuffer, nullptr);
        test::ExpectGolden(golden, kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer),
                           kTextTolerance);
    }
    void Click() { driver->Click(400, 300); }
};

TEST_F(BacklogPlay, TheWheelOpensTheFirstFiveLinesAndACancelReturnsToTheStory) {
    ASSERT_NO_FATAL_FAILURE(StartPrologue());
    ASSERT_TRUE(ReadLines(5));
    const std::string line(story()->source());
    backlog::BacklogScreen* screen = OpenByWheel();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(gameMode, mode::Backlog);
    ASSERT_EQ(screen->boxes().size(), 5u);
    EXPECT_EQ(screen->position(), 0); // five lines fit on the screen
    ExpectScreen("backlog_five_lines");

    driver->Click(400, 300, platform::PointerButton::Right);
    ASSERT_TRUE(StepUntil([&] { return gameMode == mode::Normal; }, 200));
    EXPECT_EQ(OpenBacklogScreen(game()), nullptr);
    ASSERT_NE(story(), nullptr);
    EXPECT_EQ(story()->source(), line); // the story waits where it was
}

TEST_F(BacklogPlay, TheWheelTheKeysAndThePadScrollALongList) {
    ASSERT_NO_FATAL_FAILURE(StartPrologue(true));
    ASSERT_TRUE(ReadLines(14));
    backlog::BacklogScreen* screen = OpenByWheel();
    ASSERT_NE(screen, nullptr);
    const int last = screen->lastPosition();
    ASSERT_GT(last, 160);
    EXPECT_EQ(screen->position(), last);
    driver->TurnWheel(120);
    driver->Steps(1);
    driver->TurnWheel(120);
    driver->Steps(1);
    EXPECT_EQ(screen->position(), last - 160);
    driver->Steps(8);
    ExpectScreen("backlog_scrolled");

    // Opened by the wheel, nothing is selected and the keys start from the newest box: Page
    // Up four boxes older, Up one older, the pad's Down one newer; the list follows.
    EXPECT_EQ(screen->selected(), -1);
    const int start = 0;
    driver->Tap(KeyPageUp);
    EXPECT_EQ(screen->selected(), start + 4);
    driver->Tap(KeyPageUp);
    EXPECT_EQ(screen->selected(), start + 8);
    driver->Tap(KeyUp);
    EXPECT_EQ(screen->selected(), start + 9);
    platform::JoystickReading& pad = driver->host.input.joystick()->state;
    pad.y = 1000;
    driver->Steps(1);
    pad = {};
    driver->Steps(1);
    EXPECT_EQ(screen->selected(), start + 8);
    const backlog::BacklogBox& box = *screen->boxes()[static_cast<std::size_t>(start + 8)];
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.y + box.height(), 600);
    EXPECT_LT(screen->position(), last - 160);
}

TEST_F(BacklogPlay, AClickOnALineWithAVoiceSpeaksItAgain) {
    ASSERT_NO_FATAL_FAILURE(StartPrologue());
    int frame = 0;
    ASSERT_TRUE(StepUntil([&] {
        if (story() && story()->source().find(platform::gbk("你是林澈吧")) != std::string::npos)
            return true;
        if (++frame % 4 == 0 && story() && story()->HasStarted()) Click();
        return false;
    }));
    ASSERT_TRUE(StepUntil([&] { return story()->glyphs().back()->IsShown(); }));
    Click(); // the next line; her voice stops
    ASSERT_TRUE(StepUntil([&] { return story() && story()->voiceName().empty(); }, 20));
    game().channels->stopVoice();
    backlog::BacklogScreen* screen = OpenByWheel();
    ASSERT_NE(screen, nullptr);
    int voiced = -1;
    for (std::size_t i = 0; i < screen->boxes().size(); ++i)
        if (screen->boxes()[i]->hasVoice()) {
            voiced = static_cast<int>(i);
            break;
        }
    ASSERT_GE(voiced, 0);
    const backlog::BacklogBox& box = *screen->boxes()[static_cast<std::size_t>(voiced)];
    EXPECT_TRUE(box.hasFace());
    EXPECT_GE(box.height(), 124);
    // The pointer on the box selects it; a click speaks the line again.
    driver->MoveMouse(400, box.y + box.height() / 2);
    driver->Steps(1);
    EXPECT_EQ(screen->selected(), voiced);
    EXPECT_FALSE(game().channels->voicePlaying());
    driver->Click(400, box.y + box.height() / 2);
    driver->Steps(1);
    EXPECT_TRUE(game().channels->voicePlaying());
    // Closing the backlog fades the replayed voice out.
    driver->Click(400, 300, platform::PointerButton::Right);
    ASSERT_TRUE(StepUntil([&] { return !game().channels->voicePlaying(); }, 60));
}

TEST_F(BacklogPlay, TheMorningsMusicShowsItsTitle) {
    test::GameDriver::SaveSettings([](ConfigRecord& record) { record.musicTitleDisplay = 1; });
    ASSERT_NO_FATAL_FAILURE(StartPrologue());
    ASSERT_TRUE(StepUntil([&] { return ShownMusicTitle(game()) != nullptr; }, 600));
    MusicTitle* title = ShownMusicTitle(game());
    ASSERT_TRUE(StepUntil([&] { return title->frames() >= 40; }, 100));
    EXPECT_TRUE(title->hasText());
    ExpectScreen("music_title");
    ASSERT_TRUE(StepUntil([&] { return ShownMusicTitle(game()) == nullptr; }, 200));
}

} // namespace
} // namespace tavolle
