// The scene as a screen of the game: its commands through the game's command table, the
// waits they start and how those end, and the answers the scene gives the lower layers.

#include <filesystem>

#include "game/game.h"
#include "game/modes.h"
#include "persist/config.h"
#include "scene_pixel_formulas.h"
#include "scene_rig.h"
#include "screens/scene/scene_screen.h"
#include "support/fake_game_operations.h"

namespace tavolle {
namespace {

// Drives the scene through the game's command table as a script would, then reads the results from
// the scenery, the state kept for saving and the script's wait. SetUp writes the records,
// registers the scene with the game and only then asks for its scenery. Call runs one command;
// when that leaves a wait in game.wait, FramesOfWait runs frames until the game says the wait has
// ended. The tests look at the scenery found through the game, not at the rig's own scene.
class SceneScreenTest : public test::SceneRig {
  protected:
    void SetUp() override {
        SceneRig::SetUp();
        // The folder for Save/Config.dat, which showing a visual writes.
        std::filesystem::create_directory("Save");
        SetConfigDefaults(config);
        body = test::PlainSurface(40, 100, 0xC89664);
        AddStand(0, {&body, 20, 0});
        AddStand(1, {&body, 20, 0});
        AddVisual(2, test::PlainSurface(kScreenWidth, kScreenHeight, 0x204060));
        game.archives = &sets;
        game.tasks = manager.get();
        RegisterSceneScreen(game);
        scenery = FindScenery(game);
        waitState = wait::Run;
    }
    std::int32_t Call(int command, std::initializer_list<std::int32_t> arguments) {
        // Arguments not given stay 0. The copy checks no bounds, so a call may list at most
        // kMaxArguments values.
        std::array<std::int32_t, ScriptVM::kMaxArguments> args{};
        std::copy(arguments.begin(), arguments.end(), args.begin());
        return game.commands.Execute(game, CommandCall{command, args, texts});
    }
    // Frames until the wait the script waits for is over; how many.
    int FramesOfWait(int limit = 200) {
        int frames = 0;
        // Asked before each frame, so a wait that is already over counts 0. One that does not end
        // stops at the limit and fails the comparison instead of hanging the test.
        while (!game.waits.HasEnded(game, game.wait) && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    test::FakeGameOperations operations;
    // Takes a reference to operations, which must therefore be declared before it.
    Game game{operations};
    const CommandCall::TextSlots texts{};
    Surface body;
    Scenery* scenery = nullptr;
};

TEST_F(SceneScreenTest, ShowingAVisualIsRecordedForSavingAndMarksItSeen) {
    ASSERT_NE(scenery, nullptr);
    config.visualSeen[2] = 0;
    gameState.brightness = 40;
    // The word 0x10001 gives effect mode 1, yet the state for saving keeps it whole, followed by
    // the other arguments, so the 7 lands in visualShow[3].
    EXPECT_EQ(Call(30, {2, 0x10001, 50, 6, 7}), 0);
    ASSERT_NE(scenery->CurrentVisual(), nullptr);
    EXPECT_EQ(scenery->CurrentVisual()->effect().mode, 1);
    EXPECT_EQ(gameState.visual, 2);
    EXPECT_EQ(gameState.visualShow[0], 0x10001);
    EXPECT_EQ(gameState.visualShow[3], 7);
    EXPECT_EQ(gameState.brightness, 100);
    EXPECT_EQ(config.visualSeen[2], 1);
    EXPECT_TRUE(std::filesystem::exists("Save/Config.dat")) << "written at once";
    EXPECT_TRUE(game.scene.hasBackgroundTask());

    Call(31, {});
    EXPECT_EQ(scenery->CurrentVisual(), nullptr);
    EXPECT_EQ(gameState.visual, -1);
    EXPECT_FALSE(game.scene.hasBackgroundTask());
    EXPECT_EQ(game.wait, wait::Run);
}

TEST_F(SceneScreenTest, StandingPictureCommandsMakeTheScriptWaitForTheirSlot) {
    Call(30, {2, 0, 0, 0, 0});
    // The steps build on each other: the picture shown in slot 1 is the one that hops, changes,
    // moves to slot 2 and goes. Durations are hundredths of a second at 60 frames a second, so 20
    // gives 12 frames and 30 gives 18. The hop takes its 16 offsets and one frame to come to rest.
    const struct {
        const char* name;
        int command;
        std::initializer_list<std::int32_t> arguments;
        std::uint32_t wait;
        int frames;
    } steps[] = {
        // Made between frames, it first shows at opacity 0, then fades in over 30 frames.
        {"show in slot 1 over 0.5 s", 69, {0, 1, 1, 50, 0}, wait::PictureShown, 31},
        {"hop", 72, {1, 0}, wait::PictureShown, 17},
        {"change record over 0.2 s", 69, {1, 1, 0, 20, 0}, wait::PictureShown, 12},
        {"move to slot 2 over 0.1 s", 71, {1, 2, 10, 0}, wait::PictureShown, 6},
        {"shake without waiting", 74, {2, 1}, wait::Run, 0},
        {"hide slot 2 over 0.3 s", 70, {2, 0, 30, 0}, wait::PictureGone, 18},
        {"an empty slot's sink", 73, {2, 0}, wait::Run, 0},
        {"a slot beyond the seven", 69, {0, 7, 0, 50, 0}, wait::Run, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Cleared so that a step which should start no wait cannot be judged by the one before it.
        game.wait = wait::Run;
        Call(step.command, step.arguments);
        EXPECT_EQ(game.wait, step.wait);
        if (step.wait != wait::Run) {
            EXPECT_EQ(FramesOfWait(), step.frames);
        }
    }
    EXPECT_EQ(gameState.standingPictures[1], -1);
    EXPECT_EQ(gameState.standingPictures[2], -1);
}

TEST_F(SceneScreenTest, AWaitForAPictureEndsWhenItsSlotIsEmptied) {
    Call(30, {2, 0, 0, 0, 0});
    Call(69, {0, 3, 0, 100, 0});
    EXPECT_EQ(game.wait, wait::PictureShown);
    Frame();
    EXPECT_FALSE(game.waits.HasEnded(game, game.wait));
    // One frame into a fade of 60, so it is the emptied slot that ends the wait, not the fade.
    game.hooks.Run(HookPoint::SceneEnd, game);
    EXPECT_EQ(scenery->Slot(3), nullptr) << "the scene's end takes the standing pictures";
    EXPECT_TRUE(game.waits.HasEnded(game, game.wait)) << "nothing left to wait for";
}

TEST_F(SceneScreenTest, AnswersTheGlyphsAndTheTransitions) {
    // The glyphs count the slots from 1.
    EXPECT_EQ(game.scene.standingPictureState(1), -1);
    Call(30, {2, 0, 0, 0, 0});
    Call(69, {0, 0, 0, 50, 1});
    EXPECT_EQ(game.scene.standingPictureState(1), StandingPicture::Appearing);
    EXPECT_EQ(game.scene.standingPictureState(2), -1);
    // Counting from 1, 0 and 8 fall just outside the seven slots.
    EXPECT_EQ(game.scene.standingPictureState(0), -1);
    EXPECT_EQ(game.scene.standingPictureState(8), -1);

    // Over a grey visual the picture is recomposed grey when a transition asks.
    Call(30, {2, 4, 0, 0, 0});
    game.scene.recomposeStandingPictures();
    // The body's channels 200, 150 and 100 average 150, so the grey is 0x969696.
    EXPECT_EQ(scenery->Slot(0)->picture().at(0, 0), test::Greyed(0xC89664));
}

} // namespace
} // namespace tavolle
