// The controller's start-up and shut-down on the smallest game: what each failing step says,
// where the window goes, what start-up reads and what shut-down writes.

#include "app/game_controller.h"
#include "game/command_table.h"
#include "game/info_line.h"
#include "persist/config_file.h"
#include "persist/slot_headers.h"
#include "platform/bytes.h"
#include "platform/gbk.h"
#include "resources/data_tables.h"
#include "script/read_flags.h"
#include "support/mini_game_test.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <sys/stat.h>

namespace tavolle {
namespace {

using platform::MessageBoxIcon;

using test::kCentredFrame;

// Fixture for starts that may fail. The driver remains after a failed Start, so a test can look at
// the messages and then run the shut-down with Exit.
class StartUpTest : public test::MiniGameTest {
  protected:
    // A pointer, because there may be no window: it is null after shut-down. driver->window()
    // gives a reference and suits only tests where the window exists.
    platform::NativeWindow* window() { return driver->host.windows.window(); }
};

TEST_F(StartUpTest, EachFailingStepSaysWhatFailedAndTheGameShutsDown) {
    struct Case {
        const char* leftOut;
        std::string message; // UTF-8
        // Whether the message box belongs to the game's window or has no owner at all.
        bool ownedByWindow;
        MessageBoxIcon icon;
    };
    // Taken from the table itself, so a reworded message does not break the test. The index must
    // be that of SceneInfo.dat, which the check after the cases confirms.
    const std::string sceneTable(dataTableFiles[3].message);
    const Case cases[] = {
        {"Stand.pac", "档案(Stand.pac)初始化失败", true, MessageBoxIcon::Error},
        {"SceneInfo.dat", sceneTable, false, MessageBoxIcon::None},
        {"ScrollBar.ani", "动画(ScrollBar.ani)初始化失败", false, MessageBoxIcon::None},
        {"ScrollBar-msk.fil", "马赛克文件(ScrollBar-msk.fil)初始化失败", false,
         MessageBoxIcon::None},
        {"SystemSE_Fail.wav", "WAVE(SystemSE_Fail.wav)初始化失败", true, MessageBoxIcon::None},
        {"GaijiFont02B.bmp", "外文字体(GaijiFont02B.bmp)初始化失败", true, MessageBoxIcon::None},
    };
    ASSERT_EQ(dataTableFiles[3].fileName, "SceneInfo.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftOut);
        // Replaces the list, so each start lacks exactly one file and the earlier ones are back.
        game.leaveOut = {c.leftOut};
        EXPECT_FALSE(Start());
        const auto& shown = driver->host.messageBoxes.shown();
        // One box only: the start stops at the first failure and does not report what would follow
        // from it.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, platform::gbk(c.message));
        EXPECT_FALSE(shown[0].caption);
        EXPECT_EQ(shown[0].buttons, platform::MessageBoxButtons::Ok);
        EXPECT_EQ(shown[0].icon, c.icon);
        // Compared before Exit, which closes the window and would leave nothing to compare the
        // owner with.
        EXPECT_EQ(shown[0].owner, c.ownedByWindow ? window() : nullptr);
        // Shut-down has to cope with a start that stopped part way, and must leave the global
        // pointers null for the next start.
        driver->Exit();
        EXPECT_EQ(window(), nullptr); // closed again
        EXPECT_EQ(gameController, nullptr);
        EXPECT_EQ(mainWindow, nullptr);
        EXPECT_EQ(backBuffer, nullptr);
        EXPECT_EQ(taskManager, nullptr);
        driver.reset();
    }
}

TEST_F(StartUpTest, WithoutAWindowNothingIsSaidButTheDefaultsAreWrittenFirst) {
    EXPECT_FALSE(Start([](test::GameDriver& d) { d.host.windows.refuseWindows = true; }));
    EXPECT_TRUE(driver->host.messageBoxes.shown().empty());
    // Read without calling Exit, so the file can only come from the start-up. It is compared byte
    // for byte with the encoded defaults.
    const auto file = readFile("Save/Config.dat");
    ConfigRecord defaults;
    SetConfigDefaults(defaults);
    EXPECT_EQ(file, encodeConfigFile(defaults));
}

TEST_F(StartUpTest, InputDevicesThatDoNotOpenAreReportedByTheWindow) {
    EXPECT_FALSE(Start([](test::GameDriver& d) { d.host.input.refuse = true; }));
    ASSERT_EQ(driver->host.messageBoxes.shown().size(), 1u);
    const auto& shown = driver->host.messageBoxes.shown()[0];
    EXPECT_EQ(shown.text, platform::gbk("输入设备初始化失败"));
    EXPECT_EQ(shown.icon, MessageBoxIcon::Error);
    // The window is already open when the input devices fail, so it can own the box.
    EXPECT_EQ(shown.owner, window());
    driver->Exit();
    EXPECT_EQ(inputManager, nullptr);
}

TEST_F(StartUpTest, AStartWithoutTheStartUpScriptRunsWithAnEmptyMachine) {
    game.systemScript.clear();
    // Capturing must begin before Start, since the message is written while the script is being
    // loaded.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Start());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, testing::HasSubstr("the script System.bin did not load"));
    // The script object exists even so, with no code in it, and the first pass finds nothing to
    // run and stops.
    EXPECT_EQ(driver->game().script()->codeCount(), 0);
    driver->Steps(1);
    EXPECT_EQ(waitState, wait::Stopped);
}

TEST_F(StartUpTest, DefaultsThatCannotBeWrittenAreToldOnceTheGameRuns) {
    // With a regular file of that name the folder cannot be made, so writing the configuration
    // below it fails.
    writeFile("Save", "a file where the save folder should be");
    ASSERT_TRUE(Start());
    // The failure is told in the game's information line and not in a box, since the start itself
    // succeeds.
    ASSERT_NE(CurrentInfo(), nullptr);
    EXPECT_EQ(CurrentInfo()->text(), platform::gbk("设定保存失败"));
    EXPECT_TRUE(driver->host.messageBoxes.shown().empty());
}

TEST_F(StartUpTest, TheSavedWindowPlaceIsUsedOnlyWhenTheWindowFitsThere) {
    // The doubles' desktop is 1920 x 1080; the window is 800 x 600 plus its frame.
    struct Case {
        int x, y;
        // Whether the saved place is used; otherwise the window is centred.
        bool moved;
    };
    // The limits fit the 800 x 600 size without the frame: 1119 + 800 = 1919 is still below 1920,
    // while 1120 + 800 = 1920 is not. Likewise 479 + 600 = 1079 is below 1080, and 480 + 600 is
    // not.
    const Case cases[] = {
        {100, 50, true},
        {0, 0, true},
        {-1, 0, false},
        {0, -1, false},
        {1119, 479, true},
        {1120, 0, false},
        {0, 480, false},
        // Far right or below: the window's right or bottom edge is past the screen's, even
        // where that sum leaves the range of a 32-bit int.
        {INT32_MAX - 100, 0, false},
        {0, INT32_MAX - 100, false},
        {INT32_MAX, INT32_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        test::GameDriver::SaveSettings([&](ConfigRecord& r) {
            r.windowX = c.x;
            r.windowY = c.y;
        });
        ASSERT_TRUE(Start());
        // The desktop frames the window only after it was shown, as a window manager does:
        // the place must hold after that too.
        driver->Steps(2);
        // Without this the place could be checked too early, before framing had a chance to shift
        // the window.
        ASSERT_TRUE(driver->window().isFramed());
        const platform::Point expected = c.moved ? platform::Point{c.x, c.y} : kCentredFrame;
        EXPECT_EQ(window()->framePosition(), expected);
        driver.reset();
    }
}

TEST_F(StartUpTest, StartUpReadsTheSaveHeadersAndOffersFixedPitchFaces) {
    ASSERT_TRUE(platform::makeDirectory("Save\\"));
    // Slot 0: a saved game; slot 1: another format; slot 2: cut short in its header.
    std::vector<std::uint8_t> good(8 + kSlotHeaderSize, 0);
    // The file begins with two 32-bit numbers, the format and the payload size, so the header
    // starts at byte 8 and its fields lie at 8 plus their offset. No payload follows: start-up
    // needs the header alone.
    platform::storeU32(good.data(), kSaveFormat);
    platform::storeU32(good.data() + 4, kSavePayloadSize);
    platform::storeI32(good.data() + 8 + offsetof(SlotHeader, speaker), 3);
    platform::storeI32(good.data() + 8 + offsetof(SlotHeader, month), 10);
    // Fills the text to its last byte. Start-up has to end it itself, which leaves 55 characters
    // and the NUL, as checked below.
    std::fill_n(good.data() + 8 + offsetof(SlotHeader, excerpt), 56, 'x'); // no NUL
    writeFile("Save/Save001.dat", good);
    std::vector<std::uint8_t> foreign = good;
    // Only the format number differs from the good file, so nothing else can be the reason for
    // refusing it.
    platform::storeU32(foreign.data(), 101);
    writeFile("Save/Save002.dat", foreign);
    // The two leading numbers are right and 100 bytes of the header follow, so only the length
    // gives it away.
    writeFile("Save/Save003.dat", std::span(good).first(8 + 100));

    using platform::FontFamily;
    const int sjis = platform::kCharsetShiftJis;
    // Each family that is refused differs from an accepted one in a single respect: the @ before
    // the name, the pitch, the last flag, the character set or the length of the name, where 29
    // characters pass and 30 do not.
    fonts.familyList = {
        FontFamily{"Mono", {sjis}, true, true},
        FontFamily{"@Mono", {sjis}, true, true},
        FontFamily{"Proportional", {sjis}, false, true},
        FontFamily{"Bitmap", {sjis}, true, false},
        FontFamily{"Chinese Only", {platform::kCharsetGb2312}, true, true},
        FontFamily{std::string(30, 'L'), {sjis}, true, true},
        FontFamily{std::string(29, 'S'), {sjis}, true, true},
    };
    ASSERT_TRUE(Start());
    EXPECT_FALSE(slotHeaders[0].empty());
    EXPECT_EQ(slotHeaders[0].speaker, 3);
    EXPECT_EQ(slotHeaders[0].month, 10);
    EXPECT_EQ(std::string(slotHeaders[0].excerpt), std::string(55, 'x'));
    // Slots count from 0 and files from 1, so slots 1 and 2 are the two bad files; the remaining
    // slots have no file. All of them read as empty.
    for (int slot = 1; slot < kSlotCount; ++slot)
        EXPECT_TRUE(slotHeaders[slot].empty()) << slot;
    EXPECT_THAT(driver->game().fontFaces(), testing::ElementsAre("Mono", std::string(29, 'S')));
}

// Each of these, opened as a file, would wait for a writer that never comes: start-up must go
// on past them, and shut-down writes real files in their place.
TEST_F(StartUpTest, FifosWhereTheGameReadsItsFilesDoNotStopIt) {
    // mkfifo does not create folders, so they must exist first.
    std::filesystem::create_directories("Save");
    std::filesystem::create_directories("Movie");
    for (const char* path :
         {"Save/Config.dat", "Save/Script.dat", "Save/Save001.dat", "Movie/Opening.mpg"})
        ASSERT_EQ(::mkfifo(path, 0600), 0) << path;
    game.systemScript = "entry 0\nhalt\n";
    // Keeps what start-up says about these files out of the test's output; the text itself is not
    // checked.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Start());
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(slotHeaders[0].empty());
    driver->Exit();
    // A FIFO is not a regular file, so this shows that it was replaced and not written into.
    EXPECT_TRUE(std::filesystem::is_regular_file("Save/Config.dat"));
    EXPECT_TRUE(std::filesystem::is_regular_file("Save/Script.dat"));
}

TEST_F(StartUpTest, ClosingWritesThePlaceTheConfigurationAndTheReadFlags) {
    game.systemScript = "entry 0\nsetVar(5, 1)\nhalt\n";
    ASSERT_TRUE(Start());
    driver->Steps(2);
    // Done while the game runs, so the place must be taken from the window at shut-down, not from
    // the settings read at the start.
    mainWindow->MoveTo(300, 200);
    config.textSpeed = 7; // a setting changed in the game
    driver->Exit();

    ConfigRecord saved;
    ASSERT_TRUE(decodeConfigFile(readFile("Save/Config.dat"), saved));
    EXPECT_EQ(saved.windowX, 300);
    EXPECT_EQ(saved.windowY, 200);
    EXPECT_EQ(saved.textSpeed, 7);
    const std::vector<ReadFlagRecord> flags = parseReadFlagFile(readFile("Save/Script.dat"));
    // The one script that ran has the one record; the size is asserted first because the next line
    // indexes the list.
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_EQ(flags[0].name, "System.bin");
}

TEST_F(StartUpTest, AStartThatFailedBeforeTheWindowLeavesThePlaceAsItWas) {
    test::GameDriver::SaveSettings([](ConfigRecord& r) {
        r.windowX = 120;
        r.windowY = 80;
    });
    // No window ever opens, so there is no place to ask for: the shut-down must write back the
    // 120, 80 it read, not zeros or a default.
    EXPECT_FALSE(Start([](test::GameDriver& d) { d.host.windows.refuseWindows = true; }));
    driver->Exit();
    ConfigRecord saved;
    ASSERT_TRUE(decodeConfigFile(readFile("Save/Config.dat"), saved));
    EXPECT_EQ(saved.windowX, 120);
    EXPECT_EQ(saved.windowY, 80);
}

} // namespace
} // namespace tavolle
