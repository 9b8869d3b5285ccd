// The extra mode on the demo game through the real application, as a player finds it after
// playing: the album with the pictures seen, the picture viewer, the music room playing a
// track, the replay list, and a scene replayed from it and back (compared with the expected
// pictures in tests/golden).

#include "game/game.h"
#include "game/modes.h"
#include "graphics/screen_size.h"
#include "graphics/surface.h"
#include "input/scan_codes.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "screens/choice/choice_menu.h"
#include "screens/choice/choice_screen.h"
#include "screens/extra/extra_layout.h"
#include "screens/extra/extra_mode.h"
#include "screens/extra/extra_screen.h"
#include "sound/channels/music_task.h"
#include "sound/channels/sound_channels.h"
#include "support/demo_game_test.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/scratch_dir.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace tavolle {
namespace {

constexpr std::uint32_t kMessageWaits = wait::Message | 0x8 | 0x10 | 0x20 | 0x100000;
// The title's album item, and the middle of a cell, an item and a tab.
constexpr struct { int x, y; } kAlbumItem{400, 320 + 34 * 3};

platform::Point CellMiddle(int cell) {
    const extra::Place place = extra::CellPlace(cell);
    return {place.x + 74, place.y + 56};
}
platform::Point ItemMiddle(int item) {
    const extra::Place place = extra::MusicItemPlace(item);
    return {place.x + 180, place.y + 18};
}
platform::Point TabMiddle(int page) {
    return {400 + 120 * page + 60, 2 + 15};
}

class ExtraPlay : public test::DemoGameTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp());
        ASSERT_TRUE(StartDriver());
        driver->Steps(3);
        ASSERT_EQ(waitState, wait::Movie);
        driver->Tap(KeyEnter);
        driver->Steps(30);
    }
    extra::ExtraMode* Extra() { return FindExtraMode(game()); }
    // What the game keeps once the story has shown the pictures of the kitchen and the
    // arcade, played four tracks and unlocked the kitchen's scene.
    void AsAfterPlaying() {
        for (int visual : {10, 11, 12})
            config.visualSeen[visual] = 1;
        for (int track : {0, 1, 2, 5})
            config.musicHeard[track] = 1;
        config.persistentFlags[0] = 1;
    }
    bool StepUntil(const std::function<bool()>& done, int limit = 1200) {
        for (int i = 0; i < limit && !done(); ++i)
            driver->Steps(1);
        return done();
    }
    // A page has come in and its fade is over.
    bool PageSettles() {
        if (!StepUntil([&] { return Extra() && Extra()->pageShown(); })) return false;
        driver->Steps(30);
        return true;
    }
    // A click at `at`; then the pointer leaves the window, so that no cell stays lit and no
    // help chip stays in the pictures compared.
    void ClickAt(platform::Point at) {
        driver->MoveMouse(at.x, at.y);
        driver->Steps(1);
        driver->Click(at.x, at.y);
        driver->Steps(2);
        driver->MoveMouse(test::kMouseAway.x, test::kMouseAway.y);
        driver->Steps(1);
    }
    // A refusal shows its information line; the pictures are compared once it has gone.
    void InformationGoes() { driver->Steps(160); }
    void ExpectScreen(const char* name) {
        driver->MoveMouse(test::kMouseAway.x, test::kMouseAway.y);
        driver->Steps(2);
        ASSERT_NE(backBuffer, nullptr);
        test::ExpectGolden(name, kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer),
                           {.channel = 40, .share = 0.002});
    }
    int TrackPlaying() {
        const MusicTask* music = game().channels ? game().channels->music(MusicSlot::A) : nullptr;
        return music ? music->track() : -1;
    }
};

TEST_F(ExtraPlay, TheAlbumTheViewerTheMusicRoomAndAReplay) {
    AsAfterPlaying();
    for (int i = 0; i < 600 && gameMode != mode::ExtraPictures; ++i) {
        if (i % 20 == 0) {
            driver->MoveMouse(kAlbumItem.x, kAlbumItem.y);
            driver->Steps(1);
            driver->Click(kAlbumItem.x, kAlbumItem.y);
        }
        driver->Steps(1);
    }
    ASSERT_EQ(gameMode, mode::ExtraPictures);
    ASSERT_TRUE(PageSettles());
    // Album 0 has the kneading and the dessert, album 1 the guitar; the others are locked.
    const auto* first = static_cast<const extra::GridCell*>(Extra()->cells()[0]);
    EXPECT_EQ(first->pictures(), (std::vector<int>{10, 12}));
    EXPECT_TRUE(static_cast<const extra::GridCell*>(Extra()->cells()[2])->locked());
    ExpectScreen("extra_album");

    // A locked cell is refused where it is.
    ClickAt(CellMiddle(2));
    EXPECT_EQ(gameMode, mode::ExtraPictures);
    InformationGoes();

    // The first cell: the viewer shows its pictures one by one, then the album comes back.
    ClickAt(CellMiddle(0));
    EXPECT_EQ(gameMode, mode::PictureViewer);
    driver->Steps(60); // the fade to black, the cross-fade to the picture
    EXPECT_EQ(Extra()->viewerIndex(), 0);
    ExpectScreen("extra_viewer");
    ClickAt({400, 300});
    EXPECT_EQ(Extra()->viewerIndex(), 1);
    driver->Steps(30);
    ClickAt({400, 300});
    ASSERT_TRUE(StepUntil([&] { return gameMode == mode::ExtraPictures; }));
    ASSERT_TRUE(PageSettles());

    // The music room: a heard track plays at once; one not heard yet is refused.
    ClickAt(TabMiddle(1));
    EXPECT_EQ(gameMode, mode::ExtraMusic);
    ASSERT_TRUE(PageSettles());
    ClickAt(ItemMiddle(3)); // track 3: not heard
    EXPECT_EQ(TrackPlaying(), 5);
    InformationGoes();
    ClickAt(ItemMiddle(2));
    EXPECT_EQ(TrackPlaying(), 2);
    driver->Steps(10);
    ExpectScreen("extra_music_playing");

    // The replay list: the kitchen's scene is unlocked; it plays, and the list comes back.
    ClickAt(TabMiddle(2));
    EXPECT_EQ(gameMode, mode::ExtraReplay);
    ASSERT_TRUE(PageSettles());
    ExpectScreen("extra_replay");
    ClickAt(CellMiddle(0));
    ASSERT_TRUE(StepUntil([&] { return gameMode == mode::Normal; }));
    EXPECT_EQ(game().title.chosenReplayScene, 0);
    bool chose = false;
    for (int n = 0; n < 6000 && !(gameMode == mode::ExtraReplay && Extra()); ++n) {
        if (ChoiceMenu* menu = OpenChoiceMenu(game());
            !chose && menu && menu->state == ChoiceMenu::Live) {
            const ChoicePlacement& item = menu->item(0)->place();
            ClickAt({item.x + item.width / 2, item.y + 20});
            chose = true;
            continue;
        }
        if ((waitState & kMessageWaits) && n % 4 == 0) driver->Click(400, 300);
        driver->Steps(1);
    }
    EXPECT_TRUE(chose);
    ASSERT_EQ(gameMode, mode::ExtraReplay);
    EXPECT_EQ(std::string(gameState.scriptName), "ev_kitchen.bin");
    ASSERT_TRUE(PageSettles());
    EXPECT_EQ(game().title.chosenReplayScene, -1);
}

} // namespace
} // namespace tavolle
