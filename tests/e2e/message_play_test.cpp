// The demo's prologue read through the real game: the message window, its text revealed and
// advanced by clicks, by auto mode and by skip mode, against golden frames.

#include "app/game_controller.h"
#include "game/command_table.h"
#include "game/game.h"
#include "game/modes.h"
#include "graphics/screen_surface.h"
#include "platform/gbk.h"
#include "screens/message/message_screen.h"
#include "screens/scene/scene_screen.h"
#include "screens/scene/scenery.h"
#include "screens/scene/standing_picture.h"
#include "support/demo_game_test.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/scratch_dir.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace tavolle {
namespace {

// The glyphs are the installed face's: font libraries may round their edges differently.
constexpr test::GoldenTolerance kTextTolerance{.channel = 40, .share = 0.004};

class MessagePlay : public test::DemoGameTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp()); }
    // Starts the game and, as the title screen's start does, the prologue.
    void StartPrologue() {
        ASSERT_TRUE(StartDriver());
        ASSERT_TRUE(driver->PassTheOpening());
        game().LoadScript(platform::gbk("僾儘儘乕僌.bin"), 0);
        game().wait = wait::Run;
    }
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
        return story() && story()->source().find(start) != std::string_view::npos;
    }
    void ExpectScreen(const std::string& golden) {
        ASSERT_NE(backBuffer, nullptr);
        test::ExpectGolden(golden, kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer),
                           kTextTolerance);
    }
    void Click() { driver->Click(400, 300); }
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

TEST_F(MessagePlay, ASpeakersLineShowsTheNameTheFaceAndPlaysTheVoice) {
    ASSERT_NO_FATAL_FAILURE(StartPrologue());
    // Click on through the narration until Xiaoman speaks.
    int frame = 0;
    ASSERT_TRUE(StepUntil([&] {
        if (StoryShows("你是林澈吧")) return true;
        // A click every fourth frame, so that each is a new press.
        if (++frame % 4 == 0 && story() && story()->HasStarted()) Click();
        return false;
    }));
    EXPECT_EQ(story()->voiceName(), "xm0001");
    EXPECT_TRUE(story()->voiceStarted());
    EXPECT_TRUE(game().channels->voicePlaying());
    ASSERT_NE(screen().name, nullptr);
    EXPECT_EQ(static_cast<TextBlock*>(screen().name)->source(), platform::gbk("小满"));
    EXPECT_NE(screen().face, nullptr);
    ASSERT_TRUE(StepUntil([&] { return story()->glyphs().back()->IsShown(); }));
    driver->Steps(8);
    ExpectScreen("message_speaker_line");
    // The click that dismisses the line stops its voice.
    Click();
    driver->Step();
    EXPECT_FALSE(game().channels->voicePlaying());
}

TEST_F(MessagePlay, AnExpressionEscapeChangesTheFaceAndTheSpeakersStandingPicture) {
    ASSERT_NO_FATAL_FAILURE(StartPrologue());
    int frame = 0;
    ASSERT_TRUE(StepUntil([&] {
        if (StoryShows("你是林澈吧")) return true;
        if (++frame % 4 == 0 && story() && story()->HasStarted()) Click();
        return false;
    }));
    constexpr int kXiaomanLaugh = 2, kXiaomanShy = 5;
    EXPECT_EQ(screen().faceIndex, kXiaomanLaugh);
    Scenery* scenery = FindScenery(game());
    ASSERT_NE(scenery, nullptr);
    ASSERT_TRUE(
        StepUntil([&] { return scenery->Slot(0) && scenery->Slot(0)->record() == kXiaomanLaugh; }));
    // Appended text names another of her expressions, then one she has not.
    CommandCall::TextSlots texts{};
    const std::string more = "@hSHY" + platform::gbk("……") + "@hANGRY";
    std::copy(more.begin(), more.end(), texts[0].begin());
    const std::array<std::int32_t, ScriptVM::kMaxArguments> none{};
    game().commands.Execute(game(), CommandCall{78, none, texts});
    EXPECT_EQ(screen().faceIndex, kXiaomanShy);
    ASSERT_NE(screen().face, nullptr);
    EXPECT_EQ(scenery->Slot(0)->record(), kXiaomanShy);
}

TEST_F(MessagePlay, ClicksReadThePrologueToWhereItOpensTheMap) {
    ASSERT_NO_FATAL_FAILURE(StartPrologue());
    std::set<std::string> voices;
    int lines = 0, frame = 0;
    std::string last;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (story() && story()->source() != last) {
                last = story()->source();
                ++lines;
            }
            if (game().channels->voicePlaying() && story())
                voices.insert(std::string(story()->voiceName()));
            if (++frame % 4 == 0 && story() && story()->HasStarted()) Click();
            return screen().window == nullptr && lines > 1;
        },
        20000));
    EXPECT_EQ(lines, 23); // every line of the prologue's morning
    EXPECT_EQ(voices, (std::set<std::string>{"xm0001", "xm0002", "xy0001"}));
}

TEST_F(MessagePlay, AutoModeAdvancesWithoutClicksAfterItsWait) {
    ASSERT_NO_FATAL_FAILURE(StartPrologue());
    ASSERT_TRUE(StepUntil([&] { return StoryShows("秋天的潮汐街"); }));
    game().mode = mode::Auto;
    ASSERT_TRUE(StepUntil([&] { return story()->HasStarted(); }));
    const int expected = AutoAdvanceFrames(story()->placed(), game().config.autoWait);
    int frames = 0;
    ASSERT_TRUE(StepUntil([&] {
        ++frames;
        return StoryShows("瓷砖铺成的拱廊下");
    }));
    // The counter starts with the frame the last glyph left its delay.
    EXPECT_NEAR(frames, expected, 2);
    // And on through the prologue to where it closes the window for the map. A voiced line
    // waits for its voice (the test's sound output never finishes one, so the test ends it).
    int voiced = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (!game().channels->voicePlaying()) {
                voiced = 0;
            } else if (++voiced == 300) {
                const std::string line(story()->source());
                driver->Steps(1);
                EXPECT_EQ(story()->source(), line) << "auto went on while the voice spoke";
                game().channels->stopVoice();
            }
            return screen().window == nullptr;
        },
        30000))
        << std::hex << waitState << " " << gameMode;
    EXPECT_EQ(gameMode, mode::Auto);
}

TEST_F(MessagePlay, SkipModeRunsThroughTheProloguesText) {
    ASSERT_NO_FATAL_FAILURE(StartPrologue());
    ASSERT_TRUE(StepUntil([&] { return StoryShows("秋天的潮汐街"); }));
    game().config.skipReadOnly = 0;
    game().mode = mode::Skip;
    int frames = 0;
    ASSERT_TRUE(StepUntil([&] {
        ++frames;
        return screen().window == nullptr;
    }));
    // Every message takes a frame or two; the transitions are cut short.
    EXPECT_LT(frames, 400);
}

TEST_F(MessagePlay, SkipModeStopsAtUnreadTextWhenOnlyReadTextIsSkipped) {
    ASSERT_NO_FATAL_FAILURE(StartPrologue());
    ASSERT_TRUE(StepUntil([&] { return StoryShows("秋天的潮汐街"); }));
    game().config.skipReadOnly = 1;
    game().mode = mode::Skip;
    driver->Steps(3);
    EXPECT_EQ(gameMode, mode::Normal);
    EXPECT_TRUE(StoryShows("秋天的潮汐街"));
}

TEST_F(MessagePlay, TheCloseWindowActionHidesTheWindowsAndAClickShowsThemAgain) {
    ASSERT_NO_FATAL_FAILURE(StartPrologue());
    ASSERT_TRUE(StepUntil([&] { return StoryShows("秋天的潮汐街"); }));
    ASSERT_TRUE(StepUntil([&] { return story()->glyphs().back()->IsShown(); }));
    driver->Steps(8);
    // The right button closes the windows by default.
    driver->Click(400, 300, platform::PointerButton::Right);
    driver->Steps(20);
    EXPECT_EQ(gameMode, mode::WindowsHidden);
    // The scene alone: nothing of the window, its text or its marks is left.
    ExpectScreen("message_windows_hidden");
    Click();
    ASSERT_TRUE(StepUntil([&] { return gameMode == mode::Normal; }, 30));
    driver->Steps(12);
    // Shown again as it was, still waiting on the same line.
    EXPECT_TRUE(StoryShows("秋天的潮汐街"));
    ExpectScreen("message_first_line_complete");
}

TEST_F(MessagePlay, AClickBeforeTheVoiceMarkSeeksTheVoiceToItAndGoesOn) {
    ASSERT_NO_FATAL_FAILURE(StartPrologue());
    ASSERT_TRUE(StepUntil([&] { return StoryShows("秋天的潮汐街"); }));
    CommandCall::TextSlots texts{};
    const std::string text = "@vxm0001" + platform::gbk("你是") + "@t0030" + platform::gbk("林澈");
    std::copy(text.begin(), text.end(), texts[3].begin());
    const std::array<std::int32_t, ScriptVM::kMaxArguments> args{1, -1};
    game().commands.Execute(game(), CommandCall{77, args, texts});
    EXPECT_EQ(waitState, text_wait::VoiceMark);
    ASSERT_TRUE(StepUntil([&] { return story()->glyphs().back()->IsShown(); }));
    // The test's sound output never moves the voice on: the line waits at its mark.
    driver->Steps(30);
    EXPECT_EQ(story()->glyphs().size(), 2u);
    EXPECT_LT(game().channels->voicePositionMs(), 300u);
    Click();
    driver->Step();
    EXPECT_EQ(game().channels->voicePositionMs(), 300u);
    EXPECT_EQ(story()->glyphs().size(), 4u);
    EXPECT_EQ(waitState, wait::Message);
}

} // namespace
} // namespace tavolle
