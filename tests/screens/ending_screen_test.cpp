// The ending's elements on a game of doubles and the demo's pictures: where the cast's letters
// stand and how they come in and go, the staff cursor, the pictures' drift, the light band,
// the snow, and the slots of the create and remove commands with their range checks.

#include "game/game.h"
#include "game/script_pictures.h"
#include "graphics/animation_cache.h"
#include "persist/game_state.h"
#include "resources/archive_plan.h"
#include "screens/ending/cast_line.h"
#include "screens/ending/ending_elements.h"
#include "screens/ending/ending_screen.h"
#include "support/demo_game.h"
#include "support/fake_game_operations.h"
#include "tasks/screen_effects.h"
#include "tasks/task_manager.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace tavolle {
namespace {

// Letters are one spacing apart whatever the alignment. A name ending at the anchor puts its last
// letter there and counts back, 600 - 2 * 30 = 540 for the first of three, so a single letter
// stands on the anchor itself.
TEST(CastLine, EachAlignmentPlacesTheLettersOnTheAnchor) {
    const struct {
        int align, count, spacing;
        std::vector<int> xs;
    } cases[] = {
        {kCastEndsAtX, 3, 30, {540, 570, 600}},   // the name ends at 600
        {kCastStartsAtX, 3, 30, {600, 630, 660}}, // it starts there
        {2, 3, 30, {555, 585, 615}},              // centred: 600 - 3 * 30 / 2
        {-5, 2, 20, {580, 600}},                  // any other value centres too
        {kCastEndsAtX, 1, 20, {600}},
    };
    for (const auto& c : cases)
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(CastLetterX(c.align, 600, c.count, i, c.spacing), c.xs[i])
                << c.align << " " << i;
    // Only size 1 has the narrow spacing. The values on both sides of it are checked to show that
    // it is a single case and not a threshold.
    EXPECT_EQ(CastSpacing(1), 20);
    EXPECT_EQ(CastSpacing(0), 30);
    EXPECT_EQ(CastSpacing(2), 30);
}

// All three values follow the level out of 136 in whole-number division, so they are exact only at
// some levels. At 135 the offset has covered 135 * 48 / 136 = 47 of its 48 and is still one short,
// which is why 136 has a row of its own.
TEST(CastLine, ALetterComesInThreeTimesItsSizeFromTheSideAndSettles) {
    const struct {
        int level;
        int offset; // for a name that starts or is centred at x; negated for one ending at x
        int zoom, opacity;
    } cases[] = {{0, -48, 768, 0},
                 {16, -43, 708, 30}, // 16 * 48 / 136 = 5; 768 - 8192 / 136; 4096 / 136
                 {68, -24, 512, 128},
                 {135, -1, 260, 254},
                 {136, 0, 256, 256}};
    for (const auto& c : cases) {
        const CastLetterLook right = CastLetterComing(c.level, kCastStartsAtX);
        EXPECT_EQ(right.offset, c.offset) << c.level;
        EXPECT_EQ(right.zoom, c.zoom) << c.level;
        EXPECT_EQ(right.opacity, c.opacity) << c.level;
        const CastLetterLook left = CastLetterComing(c.level, kCastEndsAtX);
        EXPECT_EQ(left.offset, -c.offset) << c.level; // right-aligned names come from the right
        EXPECT_EQ(left.zoom, c.zoom);
    }
    // Going, it moves on the same way by up to 48 and fades.
    EXPECT_EQ(CastLetterLeaving(68, kCastStartsAtX).offset, 24);
    // The sign is the opposite of the one on the way in: a name ending at x comes from +48, rests
    // at 0 and goes on to -48, so it crosses its place in one direction and never turns back.
    EXPECT_EQ(CastLetterLeaving(136, kCastEndsAtX).offset, -48);
    EXPECT_EQ(CastLetterLeaving(68, 2).opacity, 128);
    EXPECT_EQ(CastLetterLeaving(68, 2).zoom, 256);

    // The eased count: 16, 15, ... added, 136 after 16 frames.
    CastEase ease;
    // The steps 16 down to 1 add up to 16 * 17 / 2 = 136, the level at which a letter is in place.
    // done() must stay false up to the last step, hence the check before each Advance.
    const int after[] = {16, 31, 45, 58, 70, 81, 91, 100, 108, 115, 121, 126, 130, 133, 135, 136};
    for (const int level : after) {
        EXPECT_FALSE(ease.done());
        ease.Advance();
        EXPECT_EQ(ease.level, level);
    }
    EXPECT_TRUE(ease.done());
}

// Kinds 0 and 1 have steps of their own and the other kinds tried, negative ones included, fall
// back to 80. Only kind 0 has motion 0.
TEST(StaffLines, TheCursorMovesDownByTheLinesKind) {
    const struct {
        int kind, step, motion;
    } cases[] = {{0, 50, 0}, {1, 10, 1}, {2, 80, 1}, {7, 80, 1}, {-1, 80, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(StaffCursorStep(c.kind), c.step) << c.kind;
        EXPECT_EQ(StaffLineMotion(c.kind), c.motion) << c.kind;
    }
}

// Members are destroyed in reverse order, so the task manager goes first, while the cache, the
// archives and the game its tasks may use still exist. Keep tasks last and operations ahead of
// game, which is built on it.
class EndingScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The game state is not a member of the fixture. Without this reset the staff cursor one
        // test writes would carry over into the next.
        gameState = {};
        ASSERT_TRUE(sets.main.addArchive((test::kDemoGame / "System.pac").string()));
        game.archives = &sets;
        game.animations = &cache;
        game.tasks = &tasks;
        RegisterScriptPictures(game);
        RegisterEndingScreen(game);
    }
    void Frame() {
        tasks.UpdateAll();
        tasks.FlushPending();
        tasks.ReapKilled();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Arguments not given are zero. The copy has no bounds check, so values must not hold more
    // than kMaxArguments entries. The flush puts a new element in its layer without updating it,
    // so a test can read its starting values before the first Frame.
    void Call(int command, std::initializer_list<std::int32_t> values) {
        std::array<std::int32_t, ScriptVM::kMaxArguments> args{};
        std::copy(values.begin(), values.end(), args.begin());
        const CommandCall::TextSlots texts{};
        game.commands.Execute(game, CommandCall{command, args, texts});
        tasks.FlushPending();
    }
    void Show(int slot, int type, EndingParams p = {}) {
        Call(28, {slot, type, p.p1, p.p2, p.p3, p.p4, p.p5, p.p6});
    }
    // Counts the tasks of every layer, including closed elements that are still on their way out.
    // EndingElementAt no longer finds those, so the tests need both to tell a freed slot from a
    // finished task.
    int TaskCount() {
        int n = 0;
        for (int layer = 0; layer < kLayerCount; ++layer)
            n += tasks.Layer(layer).Count();
        return n;
    }

    test::FakeGameOperations operations;
    Game game{operations};
    ArchiveSets sets;
    AnimationCache cache;
    PlainScreenEffects effects;
    TaskManager tasks{effects};
};

TEST_F(EndingScreenTest, TheCastLineBringsItsLettersInOneAfterAnotherAndTakesThemAway) {
    Show(2, 3, {.p1 = 0, .p2 = kCastEndsAtX, .p3 = 600, .p4 = 200});
    // The cast gives null for an empty slot as well as for an element of another type, so the one
    // assertion below covers both.
    const auto* line = dynamic_cast<const CastLine*>(EndingElementAt(game, 2));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->layer, CastLine::kLayer);
    // 温小满: three cels, ending at 600.
    ASSERT_EQ(line->letters().size(), 3u);
    EXPECT_EQ(line->letters()[0].x, 540);
    EXPECT_EQ(line->letters()[2].x, 600);
    Frames(4);
    // Four steps of the ease: 16 + 15 + 14 + 13 = 58.
    EXPECT_EQ(line->letters()[0].in.level, 58);
    EXPECT_EQ(line->letters()[1].in.level, 0); // starts 4 frames after the first
    Frames(20);                                // the last is in after 8 + 16 frames
    EXPECT_TRUE(line->letters()[2].in.done());

    Call(29, {2});
    EXPECT_EQ(EndingElementAt(game, 2), nullptr); // the slot is free at once
    // The line goes in 16 frames, against 24 to come in. The pointer in line must not be used from
    // here on, since the task disappears during these frames.
    Frames(15);
    EXPECT_EQ(TaskCount(), 1); // still moving on
    Frame();
    EXPECT_EQ(TaskCount(), 0);
}

// A bad motion still creates an element and takes the slot, so the script has to remove it like
// any other. With no letters to move out, it is gone one frame after the remove command.
TEST_F(EndingScreenTest, ACastMotionThePictureDoesNotHaveShowsNoName) {
    for (const int motion : {-1, 4, 1000}) {
        Show(3, 3, {.p1 = motion, .p3 = 400, .p4 = 300});
        const auto* line = dynamic_cast<const CastLine*>(EndingElementAt(game, 3));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->letters().empty()) << motion;
        Call(29, {3});
        Frame();
        EXPECT_EQ(TaskCount(), 0) << motion;
    }
}

// The cursor moves first and the line is placed at the result: 60 + 80 = 140, then 50, 50 and 10
// more. Each new position is written back to the script's variable, so lines stack in the order
// they are created, whatever their slots.
TEST_F(EndingScreenTest, StaffLinesStackFromTheScriptsCursor) {
    gameState.variables[kStaffCursorVariable] = 60;
    const struct {
        int slot, kind, line, y;
    } lines[] = {{6, 2, 0, 140}, {7, 0, 0, 190}, {8, 0, 1, 240}, {9, 1, 1, 250}};
    for (const auto& l : lines) {
        Show(l.slot, 6, {.p1 = l.kind, .p2 = l.line});
        const Task* element = EndingElementAt(game, l.slot);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->y, l.y);
        EXPECT_EQ(element->x, StaffLine::kX);
        EXPECT_EQ(gameState.variables[kStaffCursorVariable], l.y);
    }
}

// Pictures that drift in the positive direction start at -25600 and move towards 0, the others
// start at 0 and move below it. Picture 1 is at -25600 + 4 * 64 = -25344 after four frames.
TEST_F(EndingScreenTest, EndingPicturesDriftByTheirNumber) {
    const struct {
        int number; // the file is Ending%02d.bmp of number + 1
        int startX, startY, dx, dy;
    } cases[] = {{0, 0, 0, 0, -64}, {1, -25600, 0, 64, 0}, {2, 0, -25600, 0, 64},
                 {3, 0, 0, -64, 0}, {4, 0, 0, 0, -64},     {5, 0, 0, -64, 0}};
    for (const auto& c : cases) {
        Show(0, 8, {.p1 = c.number});
        const auto* picture = dynamic_cast<const EndingPicture*>(EndingElementAt(game, 0));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->positionX(), c.startX) << c.number;
        EXPECT_EQ(picture->positionY(), c.startY) << c.number;
        Frames(4);
        EXPECT_EQ(picture->positionX(), c.startX + 4 * c.dx) << c.number;
        EXPECT_EQ(picture->positionY(), c.startY + 4 * c.dy) << c.number;
        EXPECT_EQ(picture->level, 64); // fading in by 16
        Call(29, {0});
        // The fade out starts from the level reached, not from 256: 64 / 16 = 4 frames. The slot
        // and the task count are then clear for the next row.
        Frames(4);
        EXPECT_EQ(TaskCount(), 0) << c.number;
    }
}

TEST_F(EndingScreenTest, TheLightBandGrowsFromItsEdgeToItsX) {
    Show(11, 9, {.p1 = 380, .p2 = 290, .p3 = 1, .p4 = 40});
    const auto* band = dynamic_cast<const LightBand*>(EndingElementAt(game, 11));
    ASSERT_NE(band, nullptr);
    Frames(10);
    // With p3 at 1 the band grows from the right edge, 800, towards p1 = 380 over p4 = 40 frames.
    // After 10 frames it has covered 105 of the 420, so the edge is at 695.
    EXPECT_EQ(band->edge(), 800 - 420 * 10 / 40);
    // Ten frames more than the band needs, to show that the edge stops at its x.
    Frames(40);
    EXPECT_EQ(band->edge(), 380);
    Show(12, 9, {.p1 = 500, .p2 = 100, .p3 = 0});
    const auto* fromLeft = dynamic_cast<const LightBand*>(EndingElementAt(game, 12));
    ASSERT_NE(fromLeft, nullptr);
    Frames(30); // the default is 60 frames
    // From the left the edge starts at 0: 500 * 30 / 60 = 250.
    EXPECT_EQ(fromLeft->edge(), 250);
}

TEST_F(EndingScreenTest, TheSnowStartsWithAHundredFlakesAndOneMoreEveryFiveFrames) {
    Show(20, 11);
    const auto* snow = dynamic_cast<const Snowfall*>(EndingElementAt(game, 20));
    ASSERT_NE(snow, nullptr);
    ASSERT_EQ(snow->flakes().size(), 100u);
    for (const Snowfall::Flake& flake : snow->flakes()) {
        EXPECT_GE(flake.size, 64);
        EXPECT_LE(flake.size, 255);
        EXPECT_LT(flake.x, 800 * 256);
        EXPECT_LT(flake.y, 600 * 256);
        EXPECT_EQ(flake.level, 0);
    }
    // A copy, not a reference: the list gains a flake during the next frames, and the old position
    // is needed for comparison.
    const Snowfall::Flake first = snow->flakes().front();
    Frames(5);
    EXPECT_EQ(snow->flakes().size(), 101u);
    // The flake added on the fifth frame is still at its starting height above the screen, as it
    // does not fall in the frame that adds it.
    EXPECT_EQ(snow->flakes().back().y, -8 * 256);
    // The size sets the speed, so larger flakes fall and drift faster. A flake of size 64 moves 16
    // left and 128 down each frame, in 256ths of a pixel. The division is made per frame and its
    // remainder is lost each time.
    EXPECT_EQ(snow->flakes().front().x, first.x - 5 * (first.size / 4));
    EXPECT_EQ(snow->flakes().front().y, first.y + 5 * 2 * first.size);
    // Flakes that have fallen past the screen go: after 600 frames every start flake has.
    Frames(600);
    // The bound leaves room below 608 for five frames of fall at size 255, 2 * 255 * 5 = 2550.
    for (const Snowfall::Flake& flake : snow->flakes())
        EXPECT_LE(flake.y, 608 * 256 + 2 * 255 * 5);
}

TEST_F(EndingScreenTest, TitlesStandWhereTheyArePlacedAndEachKindFadesAtItsPace) {
    const struct {
        int type;
        EndingParams params;
        int x, y;     // where it stands
        int perFrame; // its fade
    } cases[] = {
        {5, {}, 400, 300, 8},                              // the title, centred
        {5, {.p1 = 1, .p2 = 200, .p3 = 500}, 200, 500, 8}, // the engine's plate, placed
        {10, {.p1 = 300, .p2 = 440}, 300, 440, 16},
        {12, {}, 0, 0, 4},
    };
    for (const auto& c : cases) {
        Show(40, c.type, c.params);
        const Task* element = EndingElementAt(game, 40);
        ASSERT_NE(element, nullptr) << c.type;
        EXPECT_EQ(element->x, c.x) << c.type;
        EXPECT_EQ(element->y, c.y) << c.type;
        Frames(2);
        EXPECT_EQ(element->level, 2 * c.perFrame) << c.type;
        // Together with the two frames above this is two more than the fade needs, so it also
        // shows that the level stops at 256.
        Frames(256 / c.perFrame);
        EXPECT_EQ(element->level, 256) << c.type;
        Call(29, {40});
        // Going takes as long as coming: 32 frames at 8, 16 at 16 and 64 at 4. The task lasts
        // until the final frame, and the next row can use slot 40 again.
        Frames(256 / c.perFrame - 1);
        EXPECT_EQ(TaskCount(), 1) << c.type;
        Frame();
        EXPECT_EQ(TaskCount(), 0) << c.type;
    }
}

// Valid slots run from 0 to 127. A refused command leaves no task behind, and an occupied slot
// keeps its element: a script has to remove the old one before it can show another there.
TEST_F(EndingScreenTest, TheCommandsFillOnlyEmptySlotsInRangeWithTypesThatExist) {
    Show(-1, 8);
    Show(128, 8);
    for (const int type : {4, 7, 13, -1, 100})
        Show(5, type);
    Frame();
    EXPECT_EQ(TaskCount(), 0);
    EXPECT_EQ(EndingElementAt(game, 5), nullptr);

    Show(127, 12);
    const Task* still = EndingElementAt(game, 127);
    ASSERT_NE(still, nullptr);
    Show(127, 8); // occupied: nothing
    EXPECT_EQ(EndingElementAt(game, 127), still);
    EXPECT_EQ(TaskCount(), 1);
    Call(29, {128}); // out of range: nothing
    EXPECT_EQ(EndingElementAt(game, 127), still);
}

// Numbers 0 to 10 mark the ends of what can be kept. One outside still fills the slot with a
// keeper that holds nothing. The picture leaves the cache with the keeper's task, a frame after
// the remove command.
TEST_F(EndingScreenTest, KeepersHoldTheirPictureInTheCacheUntilClosed) {
    const struct {
        int number;
        bool holds;
    } cases[] = {{0, true}, {5, true}, {6, true}, {10, true}, {11, false}, {-1, false}};
    for (const auto& c : cases) {
        Show(30, 0, {.p1 = c.number});
        const auto* keeper = dynamic_cast<const KeptPicture*>(EndingElementAt(game, 30));
        ASSERT_NE(keeper, nullptr);
        EXPECT_EQ(keeper->holds(), c.holds) << c.number;
        EXPECT_EQ(keeper->layer, KeptPicture::kLayer); // updated, never drawn
        EXPECT_EQ(cache.surfaces().size() > 0, c.holds) << c.number;
        Call(29, {30});
        Frame();
        EXPECT_EQ(TaskCount(), 0);
        EXPECT_EQ(cache.surfaces().size(), 0) << c.number;
    }
}

TEST_F(EndingScreenTest, RemovingAllOrAJumpFromReadTextClosesEveryElement) {
    const auto showSome = [&] {
        Show(0, 8, {.p1 = 2});
        Show(1, 12);
        Show(70, 6, {.p1 = 0});
        Show(127, 10, {.p1 = 400, .p2 = 300});
        Frame();
        EXPECT_EQ(TaskCount(), 4);
    };
    showSome();
    Call(29, {-1});
    for (const int slot : {0, 1, 70, 127})
        EXPECT_EQ(EndingElementAt(game, slot), nullptr) << slot;
    // 64 frames cover a full fade at the slowest pace, 256 / 4 for type 12. The first set must be
    // gone before showSome runs again, because it expects exactly four tasks.
    Frames(64);
    EXPECT_EQ(TaskCount(), 0);

    showSome();
    // The hook does the same as the remove command with -1: slots are free at once, while the
    // elements still take their time to go.
    game.hooks.Run(HookPoint::ScriptedJump, game);
    for (const int slot : {0, 1, 70, 127})
        EXPECT_EQ(EndingElementAt(game, slot), nullptr) << slot;
    Frames(64);
    EXPECT_EQ(TaskCount(), 0);
    EXPECT_TRUE(operations.calls.empty());
}

} // namespace
} // namespace tavolle
