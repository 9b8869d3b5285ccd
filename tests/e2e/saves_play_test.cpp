// Saving and loading the demo game through the real application on the platform doubles: a
// save in the prologue, the story played on, the save loaded back, and the scene after the
// load's fade-in is the scene at saving (compared with the expected picture in tests/golden).

#include "app/game_controller.h"
#include "controls/control_board.h"
#include "controls/control_kinds.h"
#include "controls/dispatch.h"
#include "game/game.h"
#include "game/modes.h"
#include "persist/save_file.h"
#include "persist/slot_headers.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "resources/huffman_codec.h"
#include "screens/bars/bars_screen.h"
#include "screens/bars/confirmation.h"
#include "screens/saves/save_menu.h"
#include "screens/saves/saves_screen.h"
#include "screens/saves/slot_row.h"
#include "screens/scene/scene_screen.h"
#include "screens/scene/scenery.h"
#include "support/demo_game_test.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/play_until.h"
#include "support/scratch_dir.h"
#include "tasks/task_manager.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavolle {
namespace {

// Numbers of the demo's tables (demo/scripts/include/story.tvs).
constexpr int kShop = 1;
constexpr int kXingyaoNormal = 6;
constexpr int kCentre = 0, kLeft = 1, kRight = 2;
// The message's text goes through the font library, whose rounding may differ by a level.
constexpr test::GoldenTolerance kTextTolerance{.channel = 40, .share = 0.002};

class SavesPlay : public test::DemoGameTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp());
        ASSERT_TRUE(StartDriver());
        driver->Steps(1); // the opening movie, ended by a click
        driver->Click(400, 300);
        driver->Steps(2);
        driver->MoveMouse(-100, -100); // the game's pointer out of the frames
        driver->Steps(1);
        driver->DismissTitle();
        scene = FindScenery(game());
        ASSERT_NE(scene, nullptr);
        saves = FindSavesScreen(game());
        ASSERT_NE(saves, nullptr);
        saves->answers.localTime = [] {
            return std::array<std::int32_t, 6>{2026, 10, 5, 9, 30, 0};
        };
    }

    // Frames until `done` holds, at most `limit`; a message the script waits on is clicked
    // away (every other frame: the first click completes the line, the next dismisses it).
    testing::AssertionResult StepUntil(const std::function<bool()>& done, int limit = 3000) {
        bool clicked = false;
        testing::AssertionResult result = test::PlayUntil(*driver, done, limit, [&](int frame) {
            if (clicked) driver->MoveMouse(test::kMouseAway.x, test::kMouseAway.y);
            clicked = WaitsForMessage() && frame % 2 == 0;
            if (clicked) driver->Click(400, 300);
        });
        if (clicked) driver->MoveMouse(test::kMouseAway.x, test::kMouseAway.y);
        return result;
    }
    // Frames until `done` holds, at most `limit`, with no clicks of its own.
    bool Await(const std::function<bool()>& done, int limit) {
        for (int frame = 0; frame < limit && !done(); ++frame)
            if (!driver->Step()) break;
        return done();
    }
    static bool WaitsForMessage() {
        for (std::uint32_t w : {0x4u, 0x8u, 0x10u, 0x20u, 0x100000u})
            if (waitState == w) return true;
        return false;
    }
    int StateOf(int slot) const { return scene->StandingPictureState(slot); }
    int RecordOf(int slot) const { return scene->Slot(slot) ? scene->Slot(slot)->record() : -1; }

    // The prologue played to where both heroines stand in the shop and the stranger's first
    // line waits, complete, for the player's click.
    void PlayToTheTwoHeroines() {
        driver->game().LoadScript(platform::gbk("僾儘儘乕僌.bin"), 0);
        waitState = wait::Run;
        ASSERT_TRUE(StepUntil([&] {
            return RecordOf(kRight) == kXingyaoNormal && StateOf(kRight) == StandingPicture::Shown;
        }));
        for (int frame = 0; frame < 300 && !WaitsForMessage(); ++frame)
            driver->Step();
        ASSERT_TRUE(WaitsForMessage());
        driver->Steps(200); // the line revealed in full
    }
    // The stranger's line and what follows, read on.
    void ReadOn(int lines) {
        for (int i = 0; i < 2 * lines; ++i) {
            driver->Click(400, 300);
            driver->Steps(2);
            driver->MoveMouse(test::kMouseAway.x, test::kMouseAway.y);
            for (int frame = 0; frame < 600 && !WaitsForMessage(); ++frame)
                driver->Step();
        }
    }
    // The yes/no window a save or load asks, answered yes with the pointer.
    void AnswerYes() {
        constexpr int kYesX = 301 + 47, kYesY = 298 + 14; // the window's yes button
        driver->MoveMouse(kYesX, kYesY);
        driver->Steps(8); // opened, yes under the pointer
        ASSERT_TRUE(ConfirmationOpen(game()));
        driver->Click(kYesX, kYesY);
        driver->Steps(1); // the window takes the click
        for (int frame = 0; frame < 60 && gameMode == mode::QuickConfirm; ++frame)
            driver->Step();
        driver->MoveMouse(test::kMouseAway.x, test::kMouseAway.y);
        driver->Steps(1);
    }
    // A quick save or load as the save bar's row asks for it, its window answered yes.
    void Quick(bool load, int slot) {
        ASSERT_TRUE(load ? AskToLoad(game(), slot) : AskToSave(game(), slot));
        gameMode = mode::QuickConfirm;
        ASSERT_NO_FATAL_FAILURE(AnswerYes());
        if (!load) driver->Steps(40); // the window closed and gone from the screen
    }
    // The information line gone again.
    void StepsPastTheInformationLine() { driver->Steps(160); }

    Scenery* scene = nullptr;
    SavesScreen* saves = nullptr;
};

TEST_F(SavesPlay, ALoadBringsBackTheSceneAsItWasSaved) {
    ASSERT_NO_FATAL_FAILURE(PlayToTheTwoHeroines());
    test::ExpectGolden("saves_at_saving", kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer),
                       kTextTolerance);
    const std::int32_t music = gameState.musicTrackA;
    const int left = RecordOf(kLeft);
    ASSERT_GE(left, 0);

    ASSERT_NO_FATAL_FAILURE(Quick(false, 0));
    EXPECT_EQ(gameMode, mode::Normal);
    ASSERT_FALSE(slotHeaders[0].empty());
    EXPECT_EQ(slotHeaders[0].month, 10);
    EXPECT_EQ(slotHeaders[0].day, 5);
    EXPECT_EQ(slotHeaders[0].savedAt[4], 30);
    EXPECT_NE(slotHeaders[0].speaker, 11) << "a message shows";
    EXPECT_EQ(std::string(slotHeaders[0].excerpt), platform::gbk("一个菠萝包。"));
    // The file as an outside reader of its layout sees it.
    const std::vector<std::uint8_t> file = *platform::readWholeFile("Save\\Save001.dat");
    ASSERT_GT(file.size(), 53312u);
    EXPECT_EQ(platform::loadU32(&file[0]), 100u);
    EXPECT_EQ(platform::loadU32(&file[4]), 123788u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[8 + 53200])),
              platform::gbk("一个菠萝包。"));
    EXPECT_EQ(platform::loadI32(&file[8 + 53256]), 10); // the story's month
    const std::uint32_t n = platform::loadU32(&file[53308]);
    ASSERT_EQ(file.size(), 53312u + n);
    std::vector<std::uint8_t> block(70488);
    HuffmanCodec::decode(block, std::span(file).subspan(53312));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[66048])),
              platform::gbk("僾儘儘乕僌.bin"));
    EXPECT_EQ(platform::loadU32(&block[70352]), wait::Message);
    EXPECT_EQ(platform::loadI32(&block[70380]), kShop);
    EXPECT_EQ(platform::loadI32(&block[68548 + 4 * kRight]), kXingyaoNormal);
    EXPECT_EQ(platform::loadI32(&block[70408]), music);

    // The thumbnail is the scene reduced without the windows over it: below the date window
    // (y 60) and above the name window (y 350) it is the frame reduced; over the message
    // window it is not.
    std::array<std::uint32_t, kThumbnailWidth * kThumbnailHeight> expected{};
    ReduceThumbnail(*backBuffer, expected);
    int above = 0, over = 0;
    for (int j = 0; j < kThumbnailHeight; ++j)
        for (int i = 0; i < kThumbnailWidth; ++i) {
            const std::size_t at = static_cast<std::size_t>(j) * kThumbnailWidth + i;
            const bool same = (expected[at] & 0xFFFFFF) == slotHeaders[0].thumbnail[at];
            if (6 * j >= 60 && 6 * j + 6 <= 350) above += !same;
            if (j >= 75 && j < 95 && i >= 30 && i < 100) over += !same;
        }
    EXPECT_EQ(above, 0);
    EXPECT_GT(over, 1000);

    // Played on: both leave and the shop is empty.
    ASSERT_TRUE(StepUntil([&] { return StateOf(kCentre) == StandingPicture::Shown; }));
    ASSERT_TRUE(StepUntil([&] { return StateOf(kCentre) == -1; }));
    StepsPastTheInformationLine();

    ASSERT_NO_FATAL_FAILURE(Quick(true, 0));
    EXPECT_EQ(gameMode, mode::Loading);
    ASSERT_TRUE(StepUntil([&] { return gameMode == mode::LoadDone; }));
    EXPECT_EQ(RecordOf(kRight), kXingyaoNormal);
    EXPECT_EQ(RecordOf(kLeft), left);
    EXPECT_EQ(scene->CurrentVisual()->tag, kShop);
    EXPECT_EQ(gameState.musicTrackA, music);
    ASSERT_TRUE(StepUntil([&] { return gameMode == mode::Normal; }));
    EXPECT_EQ(waitState, wait::Message);
    StepsPastTheInformationLine();
    test::ExpectGolden("saves_at_saving", kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer),
                       kTextTolerance);
}

// The save menu from the top bar in the prologue: two slots saved through its rows, the menu
// and a row's card as the player sees them; then, after a new start, the title's load menu
// loads the first of them, and the scene is the scene at saving.
TEST_F(SavesPlay, TheMenuSavesIntoItsRowsAndTheTitlesLoadMenuLoadsThemBack) {
    ASSERT_NO_FATAL_FAILURE(PlayToTheTwoHeroines());
    test::ExpectGolden("saves_at_saving", kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer),
                       kTextTolerance);
    constexpr int kSaveButtonX = 216 + 232 + 16, kTopBarY = 585;
    driver->MoveMouse(kSaveButtonX, kTopBarY);
    driver->Steps(2);
    driver->Click(kSaveButtonX, kTopBarY);
    driver->Steps(1);
    ASSERT_EQ(gameMode, mode::SaveMenuOpening);
    ASSERT_TRUE(Await([] { return gameMode == mode::SaveMenu; }, 120));
    SaveMenu* menu = FindSaveMenu(game());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->open());
    EXPECT_FALSE(menu->loadMenu());
    for (const int row : {0, 2}) {
        const int y = 35 + 50 * row + 25;
        driver->MoveMouse(300, y);
        driver->Steps(2);
        driver->Click(300, y);
        driver->Steps(1);
        ASSERT_EQ(gameMode, mode::SaveConfirm) << row;
        ASSERT_NO_FATAL_FAILURE(AnswerYes());
        ASSERT_TRUE(Await([] { return gameMode == mode::SaveMenu; }, 60)) << row;
        EXPECT_FALSE(slotHeaders[row].empty()) << row;
    }
    EXPECT_EQ(config.lastSavedSlot, 2);
    driver->Steps(200); // the information line gone, the NEW mark faded in
    test::ExpectGolden("saves_menu_two_rows", kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer),
                       kTextTolerance);
    driver->MoveMouse(300, 35 + 25);
    driver->Steps(12); // row 0 glows and its card has faded in
    test::ExpectGolden("saves_menu_card", kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer),
                       kTextTolerance);

    // A new start: the title's load item opens the load menu over the title.
    ASSERT_TRUE(StartDriver());
    driver->Steps(1);
    driver->Click(400, 300); // the opening movie
    driver->Steps(2);
    driver->MoveMouse(-100, -100);
    ASSERT_TRUE(Await([] { return waitState == wait::Title; }, 600));
    saves = FindSavesScreen(game());
    constexpr int kLoadItemX = 400, kLoadItemY = 320 + 34;
    driver->MoveMouse(kLoadItemX, kLoadItemY);
    driver->Steps(2);
    driver->Click(kLoadItemX, kLoadItemY);
    driver->Steps(1);
    EXPECT_EQ(waitState, wait::TitleSaveMenu);
    ASSERT_TRUE(Await([] { return gameMode == mode::SaveMenu; }, 120));
    menu = FindSaveMenu(game());
    ASSERT_TRUE(menu->loadMenu());
    driver->MoveMouse(300, 35 + 25);
    driver->Steps(2);
    driver->Click(300, 35 + 25);
    driver->Steps(1);
    ASSERT_EQ(gameMode, mode::SaveConfirm);
    ASSERT_NO_FATAL_FAILURE(AnswerYes());
    ASSERT_TRUE(Await([] { return gameMode == mode::Normal; }, 600));
    EXPECT_FALSE(menu->open());
    EXPECT_EQ(waitState, wait::Message);
    EXPECT_EQ(FindTitleScreen(game()), nullptr) << "the title stays behind";
    StepsPastTheInformationLine();
    // The scene at saving, its bars ready to come out although the title had put them away.
    EXPECT_TRUE(BarsEnabled(game()));
    test::ExpectGolden("saves_at_saving", kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer),
                       kTextTolerance);
}

TEST_F(SavesPlay, TheSaveBarsRowSavesOnALeftClickAndLoadsOnARightClick) {
    ASSERT_NO_FATAL_FAILURE(PlayToTheTwoHeroines());
    controls::ControlBoard* board = game().Find<controls::ControlBoard>();
    ASSERT_NE(board, nullptr);
    const auto* row = dynamic_cast<const SlotRow*>(board->at(controls::id::FirstRow));
    ASSERT_NE(row, nullptr);
    // The pointer at the right edge brings the save bar out, and the folded rows with it; a
    // control takes a click once it is hovered.
    driver->MoveMouse(785, 60);
    ASSERT_TRUE(Await([&] { return row->x == SlotRow::kFoldedX; }, 30));
    driver->Steps(1);
    driver->Click(785, 60);
    driver->Steps(1);
    ASSERT_NO_FATAL_FAILURE(AnswerYes());
    EXPECT_EQ(gameMode, mode::Normal);
    ASSERT_FALSE(slotHeaders[0].empty()) << "slot 1 saved";
    EXPECT_TRUE(platform::fileExists("Save\\Save001.dat"));
    const int left = RecordOf(kLeft);

    ASSERT_TRUE(StepUntil([&] { return StateOf(kCentre) == StandingPicture::Shown; }));
    ASSERT_TRUE(StepUntil([&] { return StateOf(kCentre) == -1; }));
    // The rows take clicks while the story waits on the player.
    for (int frame = 0; frame < 300 && !WaitsForMessage(); ++frame)
        driver->Step();
    driver->MoveMouse(780, 70);
    ASSERT_TRUE(Await([&] { return row->x == SlotRow::kFoldedX; }, 30));
    driver->Steps(1);
    driver->Click(780, 70, platform::PointerButton::Right);
    driver->Steps(1);
    ASSERT_NO_FATAL_FAILURE(AnswerYes());
    EXPECT_EQ(gameMode, mode::Loading);
    ASSERT_TRUE(StepUntil([&] { return gameMode == mode::Normal; }));
    EXPECT_EQ(RecordOf(kLeft), left);
    EXPECT_EQ(RecordOf(kRight), kXingyaoNormal);
    EXPECT_EQ(waitState, wait::Message);
}

// The automatic save the script asks for is made at the next line that waits for the player,
// into Save100.dat, the older ones moving one place down.
TEST_F(SavesPlay, TheAutomaticSaveIsMadeAtTheNextLineAndRotates) {
    ASSERT_NO_FATAL_FAILURE(PlayToTheTwoHeroines());
    for (int save = 1; save <= 2; ++save) {
        game().autoSavePending = true;
        ASSERT_NO_FATAL_FAILURE(ReadOn(1));
        EXPECT_FALSE(game().autoSavePending);
        ASSERT_FALSE(slotHeaders[kFirstAutoSlot].empty()) << save;
        EXPECT_TRUE(platform::fileExists("Save\\Save100.dat"));
        EXPECT_EQ(platform::fileExists("Save\\Save101.dat"), save == 2);
    }
    EXPECT_TRUE(slotHeaders[kFirstAutoSlot + 2].empty());
    EXPECT_STRNE(slotHeaders[kFirstAutoSlot].excerpt, slotHeaders[kFirstAutoSlot + 1].excerpt)
        << "each made at its own line";
}

TEST_F(SavesPlay, ASaveThatCannotBeReadIsRefusedAndThePlayGoesOn) {
    ASSERT_NO_FATAL_FAILURE(PlayToTheTwoHeroines());
    ASSERT_NO_FATAL_FAILURE(Quick(false, 4));
    std::vector<std::uint8_t> file = *platform::readWholeFile(SlotFileName(4));
    file.resize(file.size() - 10);
    ASSERT_TRUE(platform::writeFileAtomic(SlotFileName(4), file));
    EXPECT_FALSE(AskToLoad(game(), 4));
    driver->Steps(2);
    EXPECT_EQ(gameMode, mode::Normal);
    EXPECT_EQ(RecordOf(kRight), kXingyaoNormal);
}

} // namespace
} // namespace tavolle
