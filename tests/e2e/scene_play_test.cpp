// The demo's scenes through the real game: its backgrounds in the effect modes the story
// uses, its two heroines standing in their slots, a slide and a change of expression caught
// half way, all as the prologue's script asks.

#include "app/game_controller.h"
#include "game/modes.h"
#include "platform/gbk.h"
#include "screens/scene/scene_screen.h"
#include "screens/scene/scenery.h"
#include "support/demo_game_test.h"
#include "support/game_driver.h"
#include "support/golden.h"
#include "support/scratch_dir.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavolle {
namespace {

// Numbers of the demo's tables (demo/scripts/include/story.tvs).
constexpr int kStreet = 0, kShop = 1, kRoof = 5;
constexpr int kXiaomanSurprised = 4, kXiaomanLaugh = 2, kXiaomanSmile = 1;
constexpr int kXingyaoNormal = 6;
constexpr int kCentre = 0, kLeft = 1, kRight = 2;

class ScenePlay : public test::DemoGameTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(DemoGameTest::SetUp());
        ASSERT_TRUE(StartDriver());
        ASSERT_TRUE(driver->PassTheOpening());
        TakeTheMouseAway();
        scene = FindScenery(driver->game().game());
        ASSERT_NE(scene, nullptr);
    }

    // The main story from its start.
    void PlayPrologue() {
        driver->game().LoadScript(platform::gbk("僾儘儘乕僌.bin"), 0);
        waitState = wait::Run;
    }
    // Frames until `done` holds, at most `limit`; false when it never did. A message the
    // script waits on is clicked away (every other frame, so that each click is a new press:
    // the first completes the line, the next dismisses it).
    bool StepUntil(const std::function<bool()>& done, int limit = 1200) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            const bool click = WaitsForMessage() && frame % 2 == 0;
            if (click) driver->Click(400, 300);
            driver->Step();
            if (click) TakeTheMouseAway();
        }
        return done();
    }
    // The mouse leaves the game's window after a click, so that the frames show the scene
    // without the game's pointer over it.
    void TakeTheMouseAway() { driver->MoveMouse(test::kMouseAway.x, test::kMouseAway.y); }
    static bool WaitsForMessage() {
        for (std::uint32_t w : {0x4u, 0x8u, 0x10u, 0x20u, 0x100000u})
            if (waitState == w) return true;
        return false;
    }
    int StateOf(int slot) const { return scene->StandingPictureState(slot); }
    int RecordOf(int slot) const { return scene->Slot(slot) ? scene->Slot(slot)->record() : -1; }

    void ExpectScreen(const std::string& golden) {
        ASSERT_NE(backBuffer, nullptr);
        test::ExpectGolden(golden, kScreenWidth, kScreenHeight, OpaqueRgba(*backBuffer));
    }

    Scenery* scene = nullptr;
};

TEST_F(ScenePlay, ThePrologueStandsMovesAndChangesItsHeroinesAsWritten) {
    PlayPrologue();
    ASSERT_TRUE(StepUntil([&] { return RecordOf(kCentre) == kXiaomanSurprised; }));
    EXPECT_EQ(scene->CurrentVisual()->tag, kShop);
    EXPECT_EQ(waitState, wait::PictureShown) << "the script waits for her to be shown";
    ASSERT_TRUE(StepUntil([&] { return StateOf(kCentre) == StandingPicture::CrossFading; }));
    EXPECT_EQ(RecordOf(kCentre), kXiaomanLaugh);
    EXPECT_EQ(scene->Slot(kCentre)->fadeLength(), 24);
    driver->Steps(11);
    EXPECT_EQ(scene->Slot(kCentre)->counter(), 12) << "half of the old look left";
    ExpectScreen("scene_expression_half_way");

    // The flashback: the street in sepia, and she in sepia too.
    ASSERT_TRUE(StepUntil([&] {
        return RecordOf(kCentre) == kXiaomanSmile && StateOf(kCentre) == StandingPicture::Shown;
    }));
    EXPECT_EQ(scene->CurrentVisual()->tag, kStreet);
    EXPECT_EQ(scene->CurrentVisual()->effect().mode, 3);
    ExpectScreen("scene_sepia_flashback");

    // The slot's entry moves with her at once.
    ASSERT_TRUE(StepUntil([&] { return StateOf(kLeft) == StandingPicture::Moving; }));
    EXPECT_EQ(StateOf(kCentre), -1);
    driver->Steps(14); // 15 of 30
    const int x = scene->Slot(kLeft)->x, home = scene->Slot(kLeft)->baseX;
    EXPECT_GT(x, home);
    EXPECT_LT(x, home + 200);
    ExpectScreen("scene_slide_half_way");
    ASSERT_TRUE(StepUntil([&] {
        return RecordOf(kRight) == kXingyaoNormal && StateOf(kRight) == StandingPicture::Shown;
    }));
    EXPECT_EQ(StateOf(kLeft), StandingPicture::Shown);
    ExpectScreen("scene_two_heroines");

    // She leaves to the right, the other goes back to the centre and then leaves too.
    ASSERT_TRUE(StepUntil([&] { return StateOf(kRight) == -1; }));
    EXPECT_EQ(StateOf(kLeft), StandingPicture::Shown);
    ASSERT_TRUE(StepUntil([&] { return StateOf(kCentre) == StandingPicture::Shown; }));
    EXPECT_EQ(StateOf(kLeft), -1);
    ASSERT_TRUE(StepUntil([&] { return StateOf(kCentre) == -1; }));
    for (int slot = 0; slot < kStandingSlots; ++slot)
        EXPECT_EQ(scene->Slot(slot), nullptr) << slot;
}

TEST_F(ScenePlay, TheOtherEffectModesOfTheStory) {
    const struct {
        const char* golden;
        VisualShow show;
    } cases[] = {
        {"scene_memory_band", {kStreet, 11, 0, 0, 0}}, // the prologue's flashback begins
        {"scene_darkened_roof", {kRoof, 1, 60, 0, 0}}, // the first night
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        scene->ShowVisual(c.show);
        driver->Step();
        ExpectScreen(c.golden);
    }
}

} // namespace
} // namespace tavolle
