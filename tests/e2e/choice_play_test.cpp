// The demo's branches through the real game: the afternoon map of the prologue with its four
// places, each leading to its event's script, and the festival night's choice, each option
// leading to its ending.

#include "app/game_controller.h"
#include "game/modes.h"
#include "graphics/screen_surface.h"
#include "persist/game_state.h"
#include "persist/slot_headers.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "screens/choice/choice_menu.h"
#include "screens/choice/choice_screen.h"
#include "screens/choice/map_select.h"
#include "screens/saves/saves_screen.h"
#include "support/demo_game_test.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/play_until.h"
#include "support/scratch_dir.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace tavolle {
namespace {

class ChoicePlay : public test::DemoGameTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp());
        ASSERT_TRUE(StartDriver());
        driver->Steps(1); // the opening movie; a click ends it
        driver->Click(400, 300);
        driver->Steps(2);
        ASSERT_FALSE(driver->game().IsMoviePlaying());
    }

    // The story from a script's start, the title screen taken away first.
    void Play(const std::string& script) {
        driver->DismissTitle();
        driver->game().LoadScript(script, 0);
        waitState = wait::Run;
    }
    // Frames until `done` holds, at most `limit`; a message the script waits on is clicked
    // away, a click every fourth frame as a reader does.
    testing::AssertionResult StepUntil(const std::function<bool()>& done, int limit = 20000) {
        return test::PlayUntil(*driver, done, limit, [this](int frame) {
            if (WaitsForMessage() && frame % 4 == 0) driver->Click(400, 300);
        });
    }
    static bool WaitsForMessage() {
        for (std::uint32_t w : {0x4u, 0x8u, 0x10u, 0x20u, 0x100000u, 0x20000u})
            if (waitState == w) return true;
        return false;
    }
    std::string Script() const {
        return {gameState.scriptName, ::strnlen(gameState.scriptName, sizeof gameState.scriptName)};
    }
    void ExpectScreen(const std::string& golden) {
        ASSERT_NE(backBuffer, nullptr);
        test::ExpectGolden(golden, kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer));
    }
    // The map open and every place shown.
    bool MapLive() {
        MapSelect* map = OpenMap(game());
        if (!map || map->state != MapSelect::Live) return false;
        for (int place = 0; place < kMapPlaces; ++place)
            if (map->destination(place)->state != Destination::Shown) return false;
        return true;
    }
    bool ChoiceLive() {
        ChoiceMenu* menu = OpenChoiceMenu(game());
        return menu && menu->state == ChoiceMenu::Live;
    }
};

TEST_F(ChoicePlay, EachPlaceOfTheAfternoonMapRunsItsEvent) {
    const char* events[kMapPlaces] = {"ev_fronthall.bin", "ev_kitchen.bin", "ev_foodcourt.bin",
                                      "ev_arcade.bin"};
    for (int place = 0; place < kMapPlaces; ++place) {
        SCOPED_TRACE(place);
        Play(platform::gbk("僾儘儘乕僌.bin"));
        ASSERT_TRUE(StepUntil([&] { return MapLive(); }))
            << std::hex << waitState << " " << gameMode << " " << Script();
        EXPECT_EQ(waitState, wait::Map);
        const PlacePosition at = kPlacePositions[place];
        driver->MoveMouse(at.x, at.y);
        driver->Steps(20); // the place grows and its name eases in
        EXPECT_EQ(OpenMap(game())->current(), place);
        if (place == 3) ExpectScreen("choice_map_arcade_hovered");
        driver->Click(at.x, at.y);
        ASSERT_TRUE(StepUntil([&] { return Script() == events[place]; }));
        EXPECT_EQ(gameState.timeIndex, place) << "the destination of the first block";
        EXPECT_EQ(gameState.eventVisited[place], 1);
    }
}

TEST_F(ChoicePlay, EachOptionOfTheFestivalNightReachesItsEnding) {
    const char* endings[] = {"ending_xiaoman.bin", "ending_xingyao.bin"};
    for (int option = 0; option < 2; ++option) {
        SCOPED_TRACE(option);
        Play("day2.bin");
        ASSERT_TRUE(StepUntil([&] { return ChoiceLive(); }));
        EXPECT_EQ(waitState, wait::Choice);
        EXPECT_EQ(std::string(slotHeaders[kFirstAutoSlot].excerpt), platform::gbk("【选择肢】"))
            << "the opening is kept as the newest automatic save";
        ChoiceMenu& menu = *OpenChoiceMenu(game());
        const ChoicePlacement& item = menu.item(option)->place();
        driver->MoveMouse(item.x + item.width / 2, item.y + 20);
        driver->Steps(2); // the light is brightest when it comes
        EXPECT_EQ(menu.current(), option);
        if (option == 1) ExpectScreen("choice_menu_second_hovered");
        driver->Click(item.x + item.width / 2, item.y + 20);
        ASSERT_TRUE(StepUntil([&] { return Script() == endings[option]; }));
        EXPECT_EQ(GameVariable(22), option);
        EXPECT_EQ(gameState.choiceTexts[0][0], '\0') << "the texts are cleared after the menu";
    }
}

// The map's opening is kept as the newest automatic save; loading it after the place was
// chosen brings the map back, waiting for the decision again.
TEST_F(ChoicePlay, TheMapsAutomaticSaveBringsTheMapBack) {
    Play(platform::gbk("僾儘儘乕僌.bin"));
    ASSERT_TRUE(StepUntil([&] { return MapLive(); }));
    EXPECT_TRUE(platform::fileExists("Save\\Save100.dat"));
    EXPECT_EQ(std::string(slotHeaders[kFirstAutoSlot].excerpt), platform::gbk("【目的地选择】"));
    const PlacePosition at = kPlacePositions[1];
    driver->MoveMouse(at.x, at.y);
    driver->Steps(20);
    driver->Click(at.x, at.y);
    ASSERT_TRUE(StepUntil([&] { return Script() == "ev_kitchen.bin"; }));
    ASSERT_EQ(OpenMap(game()), nullptr);

    ASSERT_TRUE(ReadSlotForLoad(game(), kFirstAutoSlot));
    ASSERT_TRUE(ApplyLoadedGame(game()));
    ASSERT_TRUE(StepUntil([&] { return MapLive(); }, 600));
    EXPECT_EQ(waitState, wait::Map);
    EXPECT_EQ(gameState.eventVisited[1], 0) << "the state before the decision";
}

} // namespace
} // namespace tavolle
