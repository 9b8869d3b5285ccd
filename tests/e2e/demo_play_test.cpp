// The demo game played through the real application and game controller on the platform
// doubles, in a folder of its own beside the game the build made: what the player sees frame
// by frame (compared with the expected pictures in tests/golden) and what the game writes.

#include "app/game_controller.h"
#include "game/info_line.h"
#include "graphics/image_file.h"
#include "graphics/surface_load.h"
#include "input/scan_codes.h"
#include "persist/config_file.h"
#include "platform/gbk.h"
#include "screens/bars/bars_screen.h"
#include "script/read_flags.h"
#include "support/demo_game_test.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/pac_files.h"
#include "support/scratch_dir.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavolle {
namespace {

namespace fs = std::filesystem;

// The game's archives are linked into the test's folder; the game writes its Save folder and
// screenshots there.
class DemoPlay : public test::DemoGameTest {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp()); }
    bool Start() { return StartDriver(); }
    // Starts the game and ends its opening movie with a click, as a player in a hurry does.
    bool StartPastTheOpening() {
        if (!Start()) return false;
        driver->Steps(1); // the start-up script starts the movie
        driver->Click(400, 300);
        driver->Steps(2);
        return !driver->game().IsMoviePlaying();
    }
    // The back buffer against the expected picture.
    void ExpectScreen(const std::string& golden, test::GoldenTolerance tolerance = {}) {
        ASSERT_NE(backBuffer, nullptr);
        test::ExpectGolden(golden, kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer), tolerance);
    }
};

TEST_F(DemoPlay, ACleanStartWritesTheDefaultsShowsTheLoadingPictureAndThenTheGame) {
    ASSERT_FALSE(fs::exists("Save"));
    ASSERT_TRUE(Start());
    ConfigRecord defaults;
    SetConfigDefaults(defaults);
    EXPECT_EQ(readFile("Save/Config.dat"), encodeConfigFile(defaults));
    EXPECT_EQ(driver->window().presentCount(), 1);
    // The demo's loading picture carries a line of text, painted by the build in the installed
    // face: font libraries may round its edges differently.
    ExpectScreen("demo_loading", {.channel = 40, .share = 0.002});

    driver->Steps(3);
    EXPECT_EQ(gameMode, mode::Normal);
    // The start-up script turned the bars off and plays the opening movie; a click ends it,
    // and the script asks for the title screen, then halts: the title is fading in.
    EXPECT_FALSE(BarsEnabled(driver->game().game()));
    EXPECT_EQ(waitState, wait::Movie);
    driver->Click(400, 300);
    driver->Steps(2);
    EXPECT_EQ(waitState, wait::Stopped);
    EXPECT_EQ(gameMode, mode::Title);
    // The mouse taken away again, the first frame is the one the movie runs out into: the
    // title fading in.
    driver->MoveMouse(test::kMouseAway.x, test::kMouseAway.y);
    driver->Steps(1);
    ExpectScreen("demo_title_fading_in", {.channel = 40, .share = 0.004});
}

TEST_F(DemoPlay, AMissingSystemSoundIsNamedAndEndsTheStart) {
    // The system archive again, without one of its sounds.
    ArchiveSet system;
    ASSERT_TRUE(system.addArchive("System.pac"));
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    for (const ArchiveEntry& entry : system.entries())
        if (entry.name != "SystemSE_Fail.wav")
            files.emplace_back(entry.name, system.decodeEntry(entry).value());
    ASSERT_EQ(files.size() + 1, system.entries().size());
    fs::remove("System.pac");
    test::writePac("System.pac", Compression::Stored, files);

    EXPECT_FALSE(Start());
    const auto& shown = driver->host.messageBoxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, platform::gbk("WAVE(SystemSE_Fail.wav)初始化失败"));
    EXPECT_FALSE(shown[0].caption);
    EXPECT_EQ(shown[0].owner, driver->host.windows.window());
    driver->Exit();
    EXPECT_EQ(driver->host.windows.window(), nullptr);
}

TEST_F(DemoPlay, F3SavesTheScreenAfterTheThreeThereAndSaysSo) {
    for (const char* name : {"Screen001.bmp", "Screen002.bmp", "Screen003.bmp"})
        writeFile(name, "an older screenshot");
    ASSERT_TRUE(StartPastTheOpening());
    const std::vector<Pixel> before(backBuffer->pixels().begin(), backBuffer->pixels().end());
    driver->Tap(KeyF3);

    ASSERT_TRUE(fs::exists("Screen004.bmp"));
    EXPECT_FALSE(fs::exists("Screen005.bmp"));
    ArchiveSet folder;
    ASSERT_TRUE(folder.addFile("Screen004.bmp"));
    Surface shot;
    ASSERT_TRUE(Load(shot, folder, "Screen004.bmp", false));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), shot.pixels().begin(),
                           [](Pixel a, Pixel b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }));
    ASSERT_NE(CurrentInfo(), nullptr);
    EXPECT_EQ(CurrentInfo()->text(), platform::gbk("Screen004.bmp保存完成"));
    // The information line, fully open, its text in the installed Chinese face. The text covers
    // about 1 % of the screen; font libraries round its edges differently, so up to half of
    // those pixels may differ by more than a little.
    driver->Steps(20);
    ExpectScreen("demo_screenshot_information", {.channel = 40, .share = 0.005});
}

TEST_F(DemoPlay, F1TwiceCoversTheGameAndBringsItBackWithItsMusic) {
    ASSERT_TRUE(StartPastTheOpening());
    // A still screen: the title's pan would move on in the frame the cover goes.
    driver->DismissTitle();
    SoundChannels& channels = *driver->game().game().channels;
    channels.playMusic(MusicSlot::A, 0, 100, false);
    driver->Steps(2);
    const MusicTask* music = channels.music(MusicSlot::A);
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->stream().isPlaying());
    const std::vector<Pixel> game(backBuffer->pixels().begin(), backBuffer->pixels().end());

    driver->Tap(KeyF1);
    EXPECT_TRUE(driver->game().IsBossScreenShown());
    EXPECT_FALSE(music->stream().isPlaying());
    driver->Steps(40); // the caret is off in frames 32..63 of its blink
    ExpectScreen("demo_cover");

    driver->Tap(KeyF1);
    EXPECT_FALSE(driver->game().IsBossScreenShown());
    EXPECT_EQ(channels.music(MusicSlot::A), music);
    EXPECT_TRUE(music->stream().isPlaying());
    EXPECT_TRUE(std::equal(game.begin(), game.end(), backBuffer->pixels().begin()));
}

TEST_F(DemoPlay, ClosingTheGameWritesItsPlaceItsSettingsAndTheReadFlags) {
    ASSERT_TRUE(StartPastTheOpening());
    mainWindow->MoveTo(200, 150);
    driver->host.messageBoxes.answer(platform::MessageBoxAnswer::Yes);
    driver->host.windows.inject({.type = platform::EventType::CloseRequest});
    EXPECT_EQ(driver->app->MessageLoop(), 0);
    driver->Exit();

    ConfigRecord saved;
    ASSERT_TRUE(decodeConfigFile(readFile("Save/Config.dat"), saved));
    EXPECT_EQ(saved.windowX, 200);
    EXPECT_EQ(saved.windowY, 150);
    const std::vector<ReadFlagRecord> flags = parseReadFlagFile(readFile("Save/Script.dat"));
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_EQ(flags[0].name, "System.bin");
}

} // namespace
} // namespace tavolle
