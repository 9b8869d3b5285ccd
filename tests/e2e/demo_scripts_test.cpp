// Every script of the demo game runs through the game's own executor, from its first entry
// to its end or to the script it hands on to, with the player clicking along: no command it
// calls is reported as not carried out, except those whose screens are still to come.

#include "app/game_controller.h"
#include "game/modes.h"
#include "persist/game_state.h"
#include "resources/archive_set.h"
#include "screens/choice/choice_menu.h"
#include "screens/choice/choice_screen.h"
#include "screens/choice/map_select.h"
#include "sound/channels/sound_channels.h"
#include "support/demo_game_test.h"
#include "support/game_driver.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>
#include <string>

namespace tavolle {
namespace {

class DemoScripts : public test::DemoGameTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp()); }
};

// The player's click: on the first item of a choice or the first place of the map while one
// is open, else in the middle of the screen.
void ClickAlong(test::GameDriver& driver) {
    Game& game = driver.game().game();
    if (const ChoiceMenu* menu = OpenChoiceMenu(game)) {
        for (int slot = 0; slot < kChoiceSlotCount; ++slot) {
            if (const ChoiceItem* item = menu->item(slot))
                return driver.Click(item->place().x + 20, item->place().y + 20);
        }
    }
    if (OpenMap(game)) return driver.Click(kPlacePositions[0].x, kPlacePositions[0].y);
    driver.Click(400, 300);
}

std::string CurrentScript() {
    return {gameState.scriptName, ::strnlen(gameState.scriptName, sizeof gameState.scriptName)};
}

TEST_F(DemoScripts, RunThroughTheExecutorWithNoCommandLeftUndone) {
    ArchiveSet archive;
    ASSERT_TRUE(archive.addArchive("Script.pac"));
    std::vector<std::string> scripts;
    for (const ArchiveEntry& entry : archive.entries())
        scripts.push_back(entry.name);
    ASSERT_GE(scripts.size(), 10u);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(StartDriver());
    driver->Steps(3);
    std::vector<std::string> unfinished;
    for (const std::string& script : scripts) {
        // Each script alone: a title screen that an earlier one asked for goes first.
        driver->DismissTitle();
        driver->game().LoadScript(script, 0);
        waitState = wait::Run;
        gameMode = mode::Normal;
        int frames = 0;
        // To its halt, or on into the next script.
        while (waitState != wait::Stopped && CurrentScript() == script && frames < 3000) {
            if (frames % 8 == 0) ClickAlong(*driver);
            ASSERT_TRUE(driver->Step());
            ++frames;
        }
        if (frames == 3000) unfinished.push_back(script);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(unfinished.empty()) << unfinished.front() << " waits for ever";

    const std::regex notCarriedOut("script command (\\d+) \\(\\w+\\) is not carried out yet");
    std::set<int> reported;
    for (auto it = std::sregex_iterator(said.begin(), said.end(), notCarriedOut);
         it != std::sregex_iterator(); ++it)
        reported.insert(std::stoi((*it)[1]));
    for (int number : reported)
        ADD_FAILURE() << "command " << number << " is not carried out";
    EXPECT_EQ(said.find("did not load"), std::string::npos) << said;
}

TEST_F(DemoScripts, ThePrologueSetsTheDateStartsItsMusicAndFadesIn) {
    ASSERT_TRUE(StartDriver());
    driver->Steps(3);
    ArchiveSet archive;
    ASSERT_TRUE(archive.addArchive("Script.pac"));
    std::string prologue;
    for (const ArchiveEntry& entry : archive.entries())
        if (entry.name.size() > 4 && static_cast<unsigned char>(entry.name[0]) >= 0x80)
            prologue = entry.name; // the one script under a Chinese name
    ASSERT_FALSE(prologue.empty());
    testing::internal::CaptureStderr(); // the commands still to come speak here
    driver->game().LoadScript(prologue, 0);
    waitState = wait::Run;
    driver->Steps(1);
    testing::internal::GetCapturedStderr();
    // October 5th (weekday 1 of the story's calendar); the first time block; the morning's
    // track on the first music channel; the fade in from black holds the script.
    EXPECT_EQ(gameState.month, 10);
    EXPECT_EQ(gameState.day, 5);
    EXPECT_EQ(gameState.weekday, 1);
    EXPECT_EQ(gameState.timeIndex, 0);
    EXPECT_EQ(gameState.musicTrackA, 0);
    const SoundChannels* channels = driver->game().game().channels;
    ASSERT_NE(channels, nullptr);
    ASSERT_NE(channels->music(MusicSlot::A), nullptr);
    EXPECT_EQ(channels->music(MusicSlot::A)->track(), 0);
    EXPECT_EQ(waitState, wait::Transition);
    EXPECT_NE(driver->game().game().frame.currentTransition, nullptr);
}

} // namespace
} // namespace tavolle
