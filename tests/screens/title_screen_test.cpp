// The title screen on a game of doubles: its picture by the hour, the menu's ease frame by
// frame, the background's pan and snow, and where its menu leads.

#include "game/game.h"
#include "game/modes.h"
#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "input/input_state.h"
#include "resources/archive_plan.h"
#include "screens/title/title_motion.h"
#include "screens/title/title_parts.h"
#include "screens/title/title_screen.h"
#include "screens/title/title_screen_task.h"
#include "support/fake_game_operations.h"
#include "support/scratch_dir.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"
#include "text/backlog_history.h"
#include "transitions/transition.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavolle {
namespace {

// Drives the title screen from its arithmetic up to whole visits. The first tests check the
// picture name, the ease and the positions as plain functions; the next ones put single tasks, a
// menu item or a background, into a task manager and count frames. The last group starts the title
// through its script command, waits for the live menu, presses keys and follows the mode, the wait
// state and the recorded game operations to see where each entry leads. Frames are counted
// exactly, so the order of update, flush, reap and draw in the rig matters.
TEST(TitleMotion, TheDayPictureFromSixUntilSevenInTheEvening) {
    const struct {
        int hour;
        std::string_view picture;
    } cases[] = {{18, "TitleBG01.bmp"}, {19, "TitleBG02.bmp"}, {5, "TitleBG02.bmp"},
                 {6, "TitleBG01.bmp"},  {0, "TitleBG02.bmp"},  {12, "TitleBG01.bmp"}};
    for (const auto& c : cases)
        EXPECT_EQ(TitleBackgroundName(c.hour), c.picture) << c.hour;
}

TEST(TitleMotion, AnItemRisesOneHundredAndTwentyEightPixelsOverThirtyTwoFrames) {
    ItemEase ease;
    std::vector<int> levels;
    // The call that reaches the end returns true and skips the body, so the last level is added
    // after the loop: 31 + 1 = 32 entries.
    while (!ease.In())
        levels.push_back(ease.level);
    levels.push_back(ease.level);
    ASSERT_EQ(levels.size(), 32u);
    EXPECT_EQ(levels[0], 32);
    // The step starts at 32 and shrinks by one each frame: 32, then 32 + 31 = 63, up to 32 + 31 +
    // ... + 1 = 528.
    EXPECT_EQ(levels[1], 63);
    EXPECT_EQ(levels[30], 527);
    EXPECT_EQ(levels[31], 528);
    const struct {
        int level, y, opacity;
    } places[] = {{0, 448, 0}, {32, 441, 15}, {264, 384, 128}, {527, 321, 255}, {528, 320, 256}};
    // Height and opacity are shares of 528, rounded down. Level 32 gives 32 * 128 / 528 = 7, so y
    // is 320 + 128 - 7 = 441, and 32 * 256 / 528 = 15 for the opacity.
    for (const auto& p : places) {
        EXPECT_EQ(RisingItemY(320, p.level), p.y) << p.level;
        EXPECT_EQ(ItemOpacity(p.level), p.opacity) << p.level;
    }
    // Closing eases the same way back to 0, sliding 64 pixels: odd rows left, even rows right.
    ease.step = kItemFirstStep;
    // Starts at 1 to count the final call, which returns true without running the body.
    int frames = 1;
    while (!ease.Out())
        ++frames;
    EXPECT_EQ(frames, 32);
    // At level 0 the slide is the full 64 pixels: 400 - 64 = 336 for an odd row and 400 + 64 = 464
    // for an even one. Half the level leaves half the slide, 400 + 32 = 432.
    EXPECT_EQ(ClosingItemX(400, 320, 0), 336);   // row 9
    EXPECT_EQ(ClosingItemX(400, 354, 0), 464);   // row 10
    EXPECT_EQ(ClosingItemX(400, 354, 264), 432); // half way
}

// The screen as the task manager and the transitions both see it, as the game's own host is.
class RigScreenHost final : public ScreenEffects, public PlainTransitionHost {
  public:
    const Task* ExclusiveOwner() const override { return nullptr; }
    Task* CurrentTransition() const override { return currentTransition; }
    std::optional<Pixel> BackgroundOverride() const override { return backgroundOverride; }
    PostEffectValues PostEffects() const override { return {}; }
    void MarkWholeScreenChanged() override {}
    void ClearSceneShake() override {}
    // Drops the pointer when the current transition goes away, so that no later frame reads a task
    // that has been freed; other tasks leave it as it is.
    void Forget(const Task* task) override {
        if (currentTransition == task) currentTransition = nullptr;
    }
};

// A task manager over that host, in a folder of its own for the pictures a test gives.
class TitleRig : public test::ScratchDir {
  protected:
    void SetUp() override {
        ScratchDir::SetUp();
        // Globals are pointed at members of this fixture, and input, mode and wait state are
        // reset, because they would otherwise carry over from the test before.
        transitionHost = &host;
        inputState = {};
        gameMode = mode::Normal;
        waitState = wait::Run;
        game.tasks = &tasks;
        currentTarget = &screen;
    }
    void TearDown() override {
        // The host and the screen die with the fixture, so the globals must let go of them first.
        transitionHost = nullptr;
        currentTarget = nullptr;
        ScratchDir::TearDown();
    }
    // One frame as the controller runs it (a transition ends once its last frame is drawn).
    void Frame() {
        // Killed tasks are reaped before drawing and so are not drawn. Input is cleared at the
        // end, which makes a key set before the call last exactly one frame.
        tasks.UpdateAll();
        tasks.FlushPending();
        tasks.ReapKilled();
        tasks.DrawAll();
        inputState.triggered = 0;
        inputState.left = inputState.right = 0;
    }
    // Tests the condition before each frame, so it may succeed without running one, and once more
    // at the end so that success on the last allowed frame counts. The limit turns a state that is
    // never reached into a failed test instead of a hang.
    bool FramesUntil(const std::function<bool()>& done, int limit = 300) {
        for (int i = 0; i < limit && !done(); ++i)
            Frame();
        return done();
    }

    // The game outlives the tasks, as it does in the program.
    test::FakeGameOperations operations;
    Game game{operations};
    Surface screen{800, 600, false};
    RigScreenHost host;
    TaskManager tasks{host};
};

TEST_F(TitleRig, ItemKWaitsFourKFramesThenRisesForThirtyTwo) {
    for (int k : {0, 1, 7}) {
        SCOPED_TRACE(k);
        auto* item = AddNewTask<TitleMenuItem>(0, nullptr, k, 400, 320 + 34 * k, 4 * k);
        // A new task waits in the pending list; flushing it now lets the first counted frame
        // already update it.
        tasks.FlushPending();
        int frames = 0;
        while (item->state == TitleMenuItem::Waiting) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, 4 * k);
        while (!item->shown()) {
            Frame();
            ++frames;
        }
        // The seventh item after the first waits 28 frames and is fully shown after 60.
        EXPECT_EQ(frames, 4 * k + 32);
        item->Kill();
        // Lets the killed item be reaped before the next one is added.
        Frame();
    }
}

TEST_F(TitleRig, TheBackgroundPansEveryFiveFramesUntilItsRightEdgeMeetsTheScreen) {
    Surface picture(810, 600, false);
    auto* background = AddNewTask<TitleBackground>(0, &picture, nullptr, true, 7u);
    tasks.FlushPending();
    EXPECT_EQ(background->FlakeCount(), TitleBackground::kStartFlakes);
    int frames = 0;
    while (!background->PanFinished()) {
        Frame();
        ++frames;
    }
    // The picture is 10 pixels wider than the screen and moves one pixel every five frames: 10 * 5
    // = 50.
    EXPECT_EQ(frames, 50);
    EXPECT_EQ(background->x, -10);
    // The snow fell on: start flakes that passed the bottom went, every pan step added one.
    EXPECT_GT(background->FlakeCount(), 0);

    // The same picture with snow turned off: no start flakes and none added by the pan.
    auto* clear = AddNewTask<TitleBackground>(0, &picture, nullptr, false, 7u);
    tasks.FlushPending();
    Frame();
    EXPECT_EQ(clear->FlakeCount(), 0);
}

TEST_F(TitleRig, SnowStopsFallingWhenTheTitleCloses) {
    // 800 pixels wider than the screen, so the pan is still running through the 40 frames below
    // and would go on adding flakes if closing did not stop it.
    Surface picture(1600, 600, false);
    auto* background = AddNewTask<TitleBackground>(0, &picture, nullptr, true, 3u);
    tasks.FlushPending();
    background->SetSnow(TitleBackground::Snow::Closing);
    // Start flakes have level 0 and fade by 8 once closing: gone at once, none added.
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_EQ(background->FlakeCount(), 0);
}

TEST_F(TitleRig, WhenThePanHasEndedTheTitleGoesAndStartsOver) {
    // A day picture ten pixels wider than the screen: its pan ends after 50 frames.
    ASSERT_TRUE(SaveAsBitmap(Surface(810, 600, false), "TitleBG01.bmp"));
    ArchiveSets sets;
    // The picture must be in the set before the command runs, because the title loads it when it
    // starts.
    ASSERT_TRUE(sets.main.addFile("TitleBG01.bmp"));
    game.archives = &sets;
    RegisterTitleScreen(game);
    const std::array<std::int32_t, ScriptVM::kMaxArguments> none{};
    const CommandCall::TextSlots texts{};
    (void)game.commands.Execute(game, CommandCall{0, none, texts});
    tasks.FlushPending();
    // Looks for the screen before reading its state, since the search gives null when no title
    // exists.
    ASSERT_TRUE(FramesUntil([&] {
        return FindTitleScreen(game) && FindTitleScreen(game)->state == TitleScreen::PanEnded;
    }));
    ASSERT_TRUE(FramesUntil([&] { return FindTitleScreen(game) == nullptr; }));
    // Only the restart is recorded; unlike a new game, the state is not reset.
    EXPECT_EQ(operations.calls, (std::vector<std::string>{"LoadScript System.bin 1"}));
    EXPECT_EQ(gameMode, mode::Normal);
    EXPECT_EQ(waitState, wait::Run);
    // One more frame reaps the background, which is killed along with the title.
    Frame();
    EXPECT_TRUE(tasks.Layer(1).empty());
}

// Starts every test with the title's menu live and New Game highlighted. Command 0 takes the mode
// at once and stops the script; the wait state changes to the title's own only when the menu has
// risen.
class TitleFlow : public TitleRig {
  protected:
    void SetUp() override {
        TitleRig::SetUp();
        RegisterTitleScreen(game);
        const std::array<std::int32_t, ScriptVM::kMaxArguments> none{};
        const CommandCall::TextSlots texts{};
        EXPECT_EQ(game.commands.Execute(game, CommandCall{0, none, texts}), 0);
        tasks.FlushPending();
        EXPECT_EQ(gameMode, mode::Title);
        EXPECT_EQ(waitState, wait::Stopped);
        ASSERT_NE(title(), nullptr);
        ASSERT_TRUE(FramesUntil([&] { return title()->state == TitleScreen::MenuLive; }));
        EXPECT_EQ(waitState, wait::Title);
        EXPECT_EQ(title()->currentItem(), title_item::NewGame);
    }
    TitleScreen* title() const { return FindTitleScreen(game); }
    void Decide(int item) {
        // Presses Down one frame at a time until the item is highlighted. There is no frame limit,
        // so the item has to be one the current menu can reach this way.
        while (title()->currentItem() != item) {
            inputState.triggered = InputDown;
            Frame();
        }
        inputState.triggered = InputFunctionA;
        Frame();
    }
};

TEST_F(TitleFlow, NewGameStartsTheMainStoryOnceTheScreenHasFaded) {
    BacklogHistory& history = game.Keep<BacklogHistory>();
    // Something to erase, so that the empty history below proves the new story cleared it.
    history.Add(0, -1, "an earlier story's line");
    Decide(title_item::NewGame);
    EXPECT_EQ(title()->state, TitleScreen::StartingStory);
    // Deciding only begins the fade; the game is touched when that has finished.
    EXPECT_TRUE(operations.calls.empty());
    ASSERT_TRUE(FramesUntil([&] { return title() == nullptr; }));
    // The order counts: resetting after the load would wipe what the new script had begun.
    EXPECT_EQ(operations.calls,
              (std::vector<std::string>{"ResetGameState",
                                        "LoadScript " + std::string(kMainStoryScript) + " 0"}));
    EXPECT_EQ(gameMode, mode::Normal);
    EXPECT_EQ(waitState, wait::Run);
    EXPECT_TRUE(history.empty());
    Frame();
    EXPECT_TRUE(tasks.Layer(1).empty()); // the background went with the title
    EXPECT_FALSE(game.title.present());
}

TEST_F(TitleFlow, TheThirdSideStoryStartsVestryThree) {
    Decide(title_item::SideStories);
    ASSERT_TRUE(FramesUntil([&] { return title()->state == TitleScreen::SubLive; }));
    EXPECT_EQ(title()->currentItem(), 0);
    // Each press needs a frame of its own, as the frame clears it. Two presses move the highlight
    // from 0 to 2, and entry 2 starts script number 2 + 1 = 3.
    inputState.triggered = InputDown;
    Frame();
    inputState.triggered = InputDown;
    Frame();
    inputState.triggered = InputFunctionA;
    Frame();
    ASSERT_TRUE(FramesUntil([&] { return title() == nullptr; }));
    EXPECT_EQ(operations.calls.back(), "LoadScript vestry3.bin 0");
}

TEST_F(TitleFlow, ButtonsWhoseScreenIsMissingLeaveTheMenuLive) {
    // No mode is registered for these in the fixture, so deciding them must change neither mode
    // nor wait state.
    for (int item : {title_item::Load, title_item::Pictures, title_item::Music, title_item::Replay,
                     title_item::Config}) {
        SCOPED_TRACE(item);
        Decide(item);
        EXPECT_EQ(title()->state, TitleScreen::MenuLive);
        EXPECT_EQ(gameMode, mode::Title);
        EXPECT_EQ(waitState, wait::Title);
    }
}

TEST_F(TitleFlow, TheLoadMenuOpensOverTheHiddenTitleAndTheTitleComesBack) {
    int opened = 0;
    game.modes.Register(mode::SaveMenuOpening, {.open = [&](Game&) { ++opened; }});
    Decide(title_item::Load);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(gameMode, mode::SaveMenuOpening);
    EXPECT_EQ(waitState, wait::TitleSaveMenu);
    EXPECT_EQ(title()->state, TitleScreen::Away);
    // Waits for the last item, so that the title comes back from a fully hidden menu.
    ASSERT_TRUE(
        FramesUntil([&] { return title()->items().back()->state == TitleMenuItem::Hidden; }));
    game.title.reshow();
    EXPECT_EQ(gameMode, mode::Title);
    EXPECT_EQ(title()->state, TitleScreen::Reshowing);
    ASSERT_TRUE(FramesUntil([&] { return title()->state == TitleScreen::MenuLive; }));
    EXPECT_EQ(waitState, wait::Title);
    // The highlight returns to the entry the player left by, not to New Game.
    EXPECT_EQ(title()->currentItem(), title_item::Load);
}

TEST_F(TitleFlow, AReplayFromTheExtraModeComesBackToTheReplayList) {
    int opened = 0;
    game.modes.Register(mode::ExtraReplay, {.open = [&](Game&) { ++opened; }});
    Decide(title_item::Replay);
    EXPECT_EQ(title()->state, TitleScreen::OpeningExtra);
    // The list opens only after the title has finished its own way out, hence the wait.
    ASSERT_TRUE(FramesUntil([&] { return opened == 1; }));
    EXPECT_EQ(gameMode, mode::ExtraReplay);
    // The list chose its third scene and went: the scene plays from its own entry.
    game.title.chosenReplayScene = 2;
    // The mode going back to normal is how the title learns that the list has closed; the chosen
    // scene must be set before it. Index 2 becomes entry 2 + 1 = 3.
    gameMode = mode::Normal;
    Frame();
    EXPECT_EQ(operations.calls.back(), "LoadScript Replay.bin 3");
    EXPECT_EQ(waitState, wait::Run);
    EXPECT_EQ(title()->state, TitleScreen::InReplay);
    Frame();
    // While the replay plays the mode is normal as well, and the title must not take that for
    // another return from the list.
    EXPECT_EQ(opened, 1);
    // Its end brings the title's mode back: into the list again, the highlight on its entry.
    gameMode = mode::Title;
    ASSERT_TRUE(FramesUntil([&] { return opened == 2; }));
    EXPECT_EQ(title()->currentItem(), title_item::Replay);
    // The player leaves the list without a scene: the title shows again.
    game.title.chosenReplayScene = -1;
    gameMode = mode::Normal;
    ASSERT_TRUE(FramesUntil([&] { return title()->state == TitleScreen::MenuLive; }));
    EXPECT_EQ(gameMode, mode::Title);
    EXPECT_EQ(waitState, wait::Title);
}

TEST_F(TitleFlow, LeavingEndsTheProgramAfterTheFade) {
    Decide(title_item::Leave);
    EXPECT_EQ(title()->state, TitleScreen::Leaving);
    ASSERT_TRUE(FramesUntil([&] { return title() == nullptr; }));
    EXPECT_EQ(gameMode, mode::Exiting);
    // Leaving goes through the mode alone, with no script loaded and no state reset.
    EXPECT_TRUE(operations.calls.empty());
}

} // namespace
} // namespace tavolle
