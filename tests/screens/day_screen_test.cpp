// The day change on a game of doubles: the command starts the interlude and the script waits
// until it has gone; the interlude's steps, what ends it, the drops; and, on the demo's
// pictures, which pictures it shows with and without a character.

#include "game/game.h"
#include "game/modes.h"
#include "game/system_animations.h"
#include "graphics/animation_cache.h"
#include "graphics/surface_load.h"
#include "graphics/target_scope.h"
#include "input/input_state.h"
#include "persist/config.h"
#include "persist/game_state.h"
#include "resources/archive_set.h"
#include "screens/day/date_window.h"
#include "screens/day/day_effect.h"
#include "screens/day/day_screen.h"
#include "support/demo_game.h"
#include "support/fake_game_operations.h"
#include "support/golden.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"
#include "text/text_preview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>

namespace tavolle {
namespace {

class DayScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        inputState = {};
        gameMode = mode::Normal;
        gameState = {};
    }
    void TearDown() override { inputState = {}; }
    void Frame() {
        tasks.UpdateAll();
        tasks.FlushPending();
        tasks.ReapKilled();
    }
    void Execute(int command) {
        const std::array<std::int32_t, ScriptVM::kMaxArguments> none{};
        const CommandCall::TextSlots texts{};
        game.commands.Execute(game, CommandCall{command, none, texts});
    }
    // An interlude of the task alone, with its random cells and input from the test.
    DayEffect* AddEffect(const DayEffectSetup& setup = {}) {
        DayEffectHost host;
        host.input = [this] { return input; };
        host.random = [this](int bound) { return cells[next++ % cells.size()] % bound; };
        host.removed = [this] { removed = true; };
        DayEffect* effect = AddNewTask<DayEffect>(0, std::move(host), setup);
        tasks.FlushPending();
        return effect;
    }
    // Frames until the state is reached (or the task has gone); -1 after `limit` frames.
    int FramesUntil(const DayEffect* effect, int state, int limit = 1000) {
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (removed || effect->state == state) return n;
        }
        return -1;
    }

    test::FakeGameOperations operations;
    Game game{operations};
    PlainScreenEffects effects;
    TaskManager tasks{effects};
    DayEffectInput input;
    std::vector<int> cells{100, 75};
    std::size_t next = 0;
    bool removed = false;
};

TEST_F(DayScreenTest, TheInterludeFadesInBringsItsPiecesAndSettlesIntoTheWater) {
    const DayEffect* effect = AddEffect();
    EXPECT_EQ(effect->layer, DayEffect::kLayer);
    // 16 frames of fading in by 16, then 16 for the frame and the character, 16 for the name.
    EXPECT_EQ(FramesUntil(effect, DayEffect::kComingIn), 16);
    EXPECT_EQ(effect->level, 256);
    EXPECT_EQ(FramesUntil(effect, DayEffect::kSettling), 16);
    EXPECT_EQ(FramesUntil(effect, DayEffect::kRippling), 16);
    EXPECT_EQ(effect->drops(), 0);
    // The first drop falls 32 frames into the water, at the random cell.
    for (int n = 0; n < 31; ++n)
        Frame();
    EXPECT_EQ(effect->grid().memory(100, 75), 0);
    Frame();
    EXPECT_EQ(effect->drops(), 1);
    EXPECT_EQ(effect->grid().memory(100, 75), 12288);
}

TEST_F(DayScreenTest, AClickTheAdvanceKeySkippingOrAutoModesSixthDropEndIt) {
    const struct {
        const char* what;
        DayEffectInput input;
        int framesInWater; // frames of rippling before the fade out starts
    } cases[] = {
        {"click", {.advance = true}, 1},
        {"skip", {.skip = true}, 1},
        {"auto", {.autoMode = true}, 6 * DayEffect::kDropInterval},
    };
    for (const auto& c : cases) {
        removed = false;
        input = {};
        const DayEffect* effect = AddEffect();
        ASSERT_EQ(FramesUntil(effect, DayEffect::kRippling), 48) << c.what;
        input = c.input;
        EXPECT_EQ(FramesUntil(effect, DayEffect::kFadingOut), c.framesInWater) << c.what;
        EXPECT_EQ(effect->level, 256);
        // 256 down to 0 by 16, then the task removes itself.
        EXPECT_EQ(FramesUntil(effect, -1), 16) << c.what;
        EXPECT_TRUE(removed) << c.what;
    }
}

TEST_F(DayScreenTest, AHeldButtonStirsTheWaterUnderThePointerEverySixFrames) {
    cells = {0, 0}; // the random drops fall on the shore, where they do nothing
    const DayEffect* effect = AddEffect();
    ASSERT_EQ(FramesUntil(effect, DayEffect::kRippling), 48);
    input = {.stirring = true, .pointerX = 203, .pointerY = 161}; // cell (50, 40)
    int drops = 0;
    for (int n = 1; n <= 36; ++n) {
        // The frame's water without a drop, to tell the drop apart.
        auto still = std::make_unique<RippleGrid>(effect->grid());
        still->Update();
        Frame();
        const std::int32_t added = effect->grid().memory(50, 40) - still->memory(50, 40);
        EXPECT_TRUE(added == 0 || added == 12288) << added;
        drops += added != 0;
    }
    EXPECT_EQ(drops, 6);
    EXPECT_EQ(effect->state, DayEffect::kRippling); // stirring does not end it
}

TEST_F(DayScreenTest, TheCommandWaitsUntilTheInterludeHasGone) {
    RegisterDayScreen(game);
    game.tasks = &tasks;
    EXPECT_EQ(CurrentDayEffect(game), nullptr);
    Execute(25);
    EXPECT_EQ(waitState, wait::DayChange);
    DayEffect* effect = CurrentDayEffect(game);
    ASSERT_NE(effect, nullptr);
    // A second command while it shows starts no second one.
    Execute(25);
    EXPECT_EQ(CurrentDayEffect(game), effect);
    tasks.FlushPending();
    int frames = 0;
    while (!game.waits.HasEnded(game, wait::DayChange) && frames < 400) {
        inputState.left = frames == 60 ? MousePressed : 0;
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 48 + 13 + 16);
    EXPECT_EQ(CurrentDayEffect(game), nullptr);
    EXPECT_TRUE(operations.calls.empty());
}

TEST_F(DayScreenTest, ADayChangeInTheStoryAsksForAnAutomaticSave) {
    RegisterDayScreen(game);
    const struct {
        const char* script;
        bool save;
    } cases[] = {{"day1_night.bin", true},
                 {"System.bin", false},
                 {"SYSTEM.BIN", false},
                 {"System.bin2", true}};
    for (const auto& c : cases) {
        std::snprintf(gameState.scriptName, sizeof gameState.scriptName, "%s", c.script);
        game.autoSavePending = false;
        Execute(25);
        EXPECT_EQ(game.autoSavePending, c.save) << c.script;
    }
}

// On the demo's pictures: the character's picture and name with a character, the date alone
// without one.
TEST_F(DayScreenTest, WithoutACharacterOnlyTheDateComesInOverTheFrame) {
    ArchiveSet set;
    ASSERT_TRUE(set.addArchive((test::kDemoGame / "System.pac").string()));
    AnimationCache cache;
    const struct {
        int character;
        int animations; // cached while the pieces show
    } cases[] = {{0, 2}, {1, 3}, {2, 3}};
    for (const auto& c : cases) {
        DayEffectHost host;
        host.set = &set;
        host.animations = &cache;
        DayEffectSetup setup{
            .background = 3, .character = c.character, .look = 'B', .month = 10, .day = 6};
        const DayEffect* effect = AddNewTask<DayEffect>(0, std::move(host), setup);
        tasks.FlushPending();
        for (int n = 0; n < 40; ++n)
            Frame();
        ASSERT_EQ(effect->state, DayEffect::kSettling);
        EXPECT_EQ(cache.size(), c.animations) << c.character;
        // The background came from its picture, not black.
        EXPECT_NE(effect->background().at(10, 300) & 0xFFFFFF, 0u);
        for (int n = 0; n < 10; ++n)
            Frame();
        // Settled: the pieces are in the picture and their animations released.
        EXPECT_EQ(effect->state, DayEffect::kRippling);
        EXPECT_EQ(cache.size(), 0) << c.character;
        const_cast<DayEffect*>(effect)->Kill();
        Frame();
    }
}

TEST_F(DayScreenTest, TheSeedDecidesTheBackgroundAndTheLookAndTheStoryTheRest) {
    RegisterDayScreen(game);
    game.tasks = &tasks;
    gameState.month = 10;
    gameState.day = 6;
    auto setupOf = [&](std::uint32_t seed) {
        SeedDayChange(game, seed);
        Execute(25);
        DayEffect* effect = CurrentDayEffect(game);
        EXPECT_NE(effect, nullptr);
        const DayEffectSetup setup = effect ? effect->setup() : DayEffectSetup{};
        if (effect) effect->Kill();
        tasks.FlushPending();
        tasks.ReapKilled();
        return setup;
    };
    std::set<int> backgrounds;
    std::set<char> looks;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        const DayEffectSetup setup = setupOf(seed);
        backgrounds.insert(setup.background);
        looks.insert(setup.look);
        EXPECT_EQ(setup.character, 0);
        EXPECT_EQ(setup.month, 10);
        EXPECT_EQ(setup.day, 6);
        const DayEffectSetup again = setupOf(seed);
        EXPECT_EQ(again.background, setup.background);
        EXPECT_EQ(again.look, setup.look);
    }
    EXPECT_EQ(backgrounds.size(), 16u);
    EXPECT_EQ(*backgrounds.begin(), 1);
    EXPECT_EQ(*backgrounds.rbegin(), 16);
    EXPECT_EQ(looks, (std::set<char>{'A', 'B', 'C', 'D'}));

    gameState.variables[kDayCharacterVariable] = 2;
    EXPECT_EQ(setupOf(5).character, 2);
    gameState.variables[kEpilogueVariable] = 1; // the epilogue's map: its own background
    EXPECT_EQ(setupOf(5).background, kEpilogueBackground);
}

// The date at the top left, on the demo's plate.
class DateWindowTest : public DayScreenTest {
  protected:
    void SetUp() override {
        DayScreenTest::SetUp();
        ASSERT_TRUE(set.addArchive((test::kDemoGame / "System.pac").string()));
        Animation* plate = cache.Get(set, "DayWindow.ani", false);
        ASSERT_NE(plate, nullptr);
        ASSERT_TRUE(LoadMask(const_cast<Surface&>(*plate->sheet()), set, "DayWindow-msk.fil", false,
                             false, false));
        system[system_animation::DayWindow] = plate;
        game.systemAnimations = system;
        game.tasks = &tasks;
        config.dateDisplay = 1;
        RegisterDayScreen(game);
    }
    void TearDown() override {
        config.dateDisplay = 1;
        DayScreenTest::TearDown();
    }

    ArchiveSet set;
    AnimationCache cache;
    std::array<Animation*, kSystemAnimations.size()> system{};
};

TEST_F(DateWindowTest, TheScriptShowsTheDateAndTakesItAway) {
    gameState.month = 10;
    gameState.day = 6;
    gameState.weekday = 2;
    Execute(23);
    EXPECT_EQ(gameState.dateShown, 1);
    DateWindow* date = CurrentDateWindow(game);
    ASSERT_NE(date, nullptr);
    tasks.FlushPending();
    for (int n = 0; n < 16; ++n)
        Frame();
    EXPECT_EQ(date->level, 256);
    Surface screen(220, 70, false);
    screen.Fill(nullptr, 0x00202840);
    {
        TargetScope scope(screen);
        date->Draw();
    }
    test::ExpectGolden("date_window", 220, 70, OpaqueRgba(screen));

    Execute(23); // already shown: still the one
    EXPECT_EQ(CurrentDateWindow(game), date);
    Execute(24);
    EXPECT_EQ(gameState.dateShown, 0);
    EXPECT_EQ(CurrentDateWindow(game), nullptr);
    EXPECT_TRUE(date->closing());
    for (int n = 0; n < 16; ++n)
        Frame();
    EXPECT_EQ(tasks.Layer(DateWindow::kLayer).Count(), 0);
}

TEST_F(DateWindowTest, ThePlayersChoiceTheEndOfASceneAndHidingTheWindowsAreHonoured) {
    config.dateDisplay = 0;
    Execute(23);
    EXPECT_EQ(gameState.dateShown, 1); // the story's wish is kept for saving
    EXPECT_EQ(CurrentDateWindow(game), nullptr);

    config.dateDisplay = 1;
    Execute(23);
    DateWindow* date = CurrentDateWindow(game);
    ASSERT_NE(date, nullptr);
    tasks.FlushPending();
    for (int n = 0; n < 16; ++n)
        Frame();
    game.hooks.Run(HookPoint::WindowsHidden, game); // the close-window action
    for (int n = 0; n < 16; ++n)
        Frame();
    EXPECT_EQ(date->level, 0);
    EXPECT_EQ(CurrentDateWindow(game), date);
    game.hooks.Run(HookPoint::WindowsShown, game); // and the next press
    for (int n = 0; n < 16; ++n)
        Frame();
    EXPECT_EQ(date->level, 256);

    game.hooks.Run(HookPoint::SceneEnd, game);
    EXPECT_EQ(CurrentDateWindow(game), nullptr);
    EXPECT_EQ(gameState.dateShown, 0);
    for (int n = 0; n < 16; ++n)
        Frame();
    EXPECT_EQ(tasks.Layer(DateWindow::kLayer).Count(), 0);

    // Back at the title without a scene's end (after the staff roll): the date goes too.
    Execute(23);
    ASSERT_NE(CurrentDateWindow(game), nullptr);
    game.hooks.Run(HookPoint::TitleEntered, game);
    EXPECT_EQ(CurrentDateWindow(game), nullptr);
    EXPECT_EQ(gameState.dateShown, 0);
}

} // namespace
} // namespace tavolle
