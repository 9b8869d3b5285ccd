// The story's interludes played through the real application on the demo game: the day
// change between the two days, and each ending's pictures with the staff roll, on to the
// title. Each scene is started as the story reaches it (its script at entry 0), and every
// message it shows is clicked on.

#include "app/game_controller.h"
#include "game/game.h"
#include "game/modes.h"
#include "graphics/image_file.h"
#include "graphics/screen_size.h"
#include "persist/game_state.h"
#include "screens/day/day_effect.h"
#include "screens/day/day_screen.h"
#include "screens/ending/cast_line.h"
#include "screens/ending/ending_screen.h"
#include "script/command_table.h"
#include "support/demo_game_test.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/play_until.h"
#include "support/scratch_dir.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string_view>

namespace tavolle {
namespace {

constexpr std::uint32_t kMessageWaits =
    wait::Message | 0x8 | 0x10 | 0x20 | 0x100000; // every wait for a message's click

class StoryInterludes : public test::DemoGameTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp());
        ASSERT_TRUE(StartDriver());
        ASSERT_TRUE(driver->PassTheOpening()); // the story's scenes are started straight away
        TakeTheMouseAway();
        SeedDayChange(game(), 7);
    }
    // The story reaches a scene: its script from the start.
    void Begin(std::string_view script) {
        game().LoadScript(script, 0);
        waitState = wait::Run;
    }
    std::string_view CurrentScript() const { return gameState.scriptName; }
    // Frames until `done` holds, clicking on every message the story waits on (every fourth
    // frame, so that each click is a new press); a failure telling where the game stands when it
    // does not within `limit` frames.
    testing::AssertionResult PlayUntil(const std::function<bool()>& done, int limit) {
        bool clicked = false;
        testing::AssertionResult result = test::PlayUntil(*driver, done, limit, [&](int frame) {
            if (clicked) TakeTheMouseAway();
            clicked = (waitState & kMessageWaits) && frame % 4 == 0;
            if (clicked) driver->Click(400, 300);
        });
        if (clicked) TakeTheMouseAway();
        return result;
    }
    // The game draws its own pointer: frames are compared with the mouse outside the window.
    void TakeTheMouseAway() { driver->MoveMouse(test::kMouseAway.x, test::kMouseAway.y); }
    void ExpectScreen(const std::string& golden) {
        ASSERT_NE(backBuffer, nullptr);
        test::ExpectGolden(golden, kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer));
    }
    const DayEffect* Interlude() { return CurrentDayEffect(game()); }
    // Whether the ending's element in `slot` is there and fully in.
    bool ElementIn(int slot) {
        const Task* element = EndingElementAt(game(), slot);
        return element && element->level == 256;
    }
    bool BackAtTheTitle() { return CurrentScript() == "System.bin" && waitState == wait::Stopped; }
};

TEST_F(StoryInterludes, TheDayChangePlaysBetweenTheDaysAndAClickGoesOnToTheNextDay) {
    gameState.variables[30] = 2; // the player cared more for 小满: she is the day's character
    Begin("day1_night.bin");
    ASSERT_TRUE(PlayUntil([&] { return waitState == wait::DayChange; }, 3000));
    EXPECT_EQ(gameState.variables[kDayCharacterVariable], 1);
    // The picture halfway faded in.
    ASSERT_TRUE(PlayUntil([&] { return Interlude() && Interlude()->level >= 128; }, 20));
    EXPECT_EQ(Interlude()->state, DayEffect::kFadingIn);
    ExpectScreen("day_change_fading_in");
    // The frame, 小满 and her name settled into the picture, the water still.
    ASSERT_TRUE(PlayUntil([&] { return Interlude()->state == DayEffect::kRippling; }, 60));
    ExpectScreen("day_change_settled");
    // Two random drops and a stir of the held right button later, the water moves (the left
    // button's press is a click, which ends the interlude).
    driver->MoveMouse(600, 200);
    driver->host.input.mouse()->press(platform::PointerButton::Right);
    driver->Steps(30);
    driver->host.input.mouse()->release(platform::PointerButton::Right);
    TakeTheMouseAway();
    driver->Steps(50);
    EXPECT_EQ(Interlude()->drops(), 2);
    ExpectScreen("day_change_rippling");

    // The script waited all along; a click fades the water out and the next day begins.
    EXPECT_EQ(waitState, wait::DayChange);
    EXPECT_EQ(CurrentScript(), "day1_night.bin");
    driver->Click(400, 300);
    ASSERT_TRUE(PlayUntil([&] { return Interlude() == nullptr; }, 20));
    ASSERT_TRUE(PlayUntil([&] { return CurrentScript() != "day1_night.bin"; }, 5));
    EXPECT_NE(waitState, wait::DayChange);
}

TEST_F(StoryInterludes, EachEndingShowsItsPictureRollsTheStaffAndReturnsToTheTitle) {
    const struct {
        const char* script;
        const char* firstPicture;
        bool roll; // the roll's frames are the same after either ending: compared once
    } endings[] = {{"ending_xiaoman.bin", "ending_xiaoman_first_picture", true},
                   {"ending_xingyao.bin", "ending_xingyao_first_picture", false}};
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.script);
        driver->DismissTitle(); // the roll before came back to the title
        Begin(ending.script);
        ASSERT_TRUE(PlayUntil([&] { return CurrentScript() == "staffroll.bin"; }, 3000));
        ASSERT_TRUE(PlayUntil([&] { return ElementIn(0); }, 400));
        ExpectScreen(ending.firstPicture);
        if (ending.roll) {
            // The four names in under the band of light.
            ASSERT_TRUE(PlayUntil(
                [&] {
                    const auto* last = dynamic_cast<const CastLine*>(EndingElementAt(game(), 5));
                    return last && !last->letters().empty() && last->letters().back().in.done();
                },
                1200));
            ExpectScreen("staff_roll_cast");
            // The staff under their heading, over the second picture.
            ASSERT_TRUE(PlayUntil([&] { return ElementIn(14); }, 1200));
            EXPECT_EQ(gameState.variables[kStaffCursorVariable], 40 + 80 + 4 * 50);
            ExpectScreen("staff_roll_staff");
        }
        ASSERT_TRUE(PlayUntil([&] { return BackAtTheTitle(); }, 3000));
        for (int slot = 0; slot < kScriptPictureSlots; ++slot)
            EXPECT_EQ(EndingElementAt(game(), slot), nullptr) << slot;
        // With a title screen to show, the game shows it.
        if (game().commands.Handles(0)) {
            EXPECT_EQ(gameMode, mode::Title);
        }
    }
}

} // namespace
} // namespace tavolle
