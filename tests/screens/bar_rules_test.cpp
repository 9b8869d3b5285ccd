// The rules of the system bars and the eased windows: how opaque a bar is where it stands,
// when an edge bar comes out or goes home, how it slides, and the confirmation window's and
// the message box's zoom and opacity frame by frame.

#include "game/modes.h"
#include "screens/bars/bar_rules.h"
#include "screens/bars/message_box.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavolle {
namespace {

// Opacity falls evenly from 256 to 0 over 30 pixels: 5 from home, 256 * 5 / 30 = 42 is taken off
// and 214 is left. Over the 24 pixels of the Sound bar the result is not clamped and goes below 0.
// The Tab bar is listed from its hidden end, -30, to its home at 0, so its values rise.
TEST(BarRules, OpacityFollowsTheDistanceFromHome) {
    const struct {
        BarKind kind;
        bool horizontal;
        int from, stepBy;
        std::vector<int> expected;
    } cases[] = {
        {BarKind::Control, false, 570, 5, {256, 214, 171, 128, 86, 43, 0}},
        {BarKind::System, false, 570, 5, {256, 214, 171, 128, 86, 43, 0}},
        {BarKind::Save, true, 770, 5, {256, 214, 171, 128, 86, 43, 0}},
        // The music room's bar fades over 24 pixels: nothing is left at 595 and 600.
        {BarKind::Sound, false, 570, 5, {256, 203, 150, 96, 43, -10, -64}},
        {BarKind::Tab, true, -30, 5, {0, 42, 85, 128, 170, 213, 256}},
    };
    for (const auto& c : cases) {
        std::vector<int> got;
        for (int i = 0; i < 7; ++i) {
            const int p = c.from + i * c.stepBy;
            // Only the coordinate along which the bar slides is varied; the other is passed as 0.
            got.push_back(c.horizontal ? BarOpacity(c.kind, p, 0) : BarOpacity(c.kind, 0, p));
        }
        EXPECT_EQ(got, c.expected) << static_cast<int>(c.kind);
    }
}

TEST(BarRules, ABarSlidesInSixFramesOrJumpsWithFastMenus) {
    int y = 600;
    std::vector<int> path;
    while (y != 570)
        path.push_back(y = SlideToward(y, 570, false));
    EXPECT_EQ(path, (std::vector<int>{595, 590, 585, 580, 575, 570}));
    EXPECT_EQ(SlideToward(600, 570, true), 570);
    // A full step of 5 would pass the goal, so the last step is cut to the 3 pixels left.
    EXPECT_EQ(SlideToward(-3, 0, false), 0); // never past where it goes
    EXPECT_EQ(SlideToward(-27, -30, false), -30);
}

// The plain state of the story, with no reason for an edge bar to come out. Each case changes only
// the fields it is about; those not named here, such as skip and replayRunning, keep their
// defaults.
BarView Story() {
    return {.pointerMoved = false,
            .inRegion = false,
            .pinned = false,
            .quickSaveBar = true,
            .mode = mode::Normal,
            .wait = wait::Run,
            .barsEnabled = true};
}

// The pointer moving in the bar's strip.
BarView PointerIn() {
    BarView v = Story();
    v.pointerMoved = v.inRegion = true;
    return v;
}

// State 0 is at home and 1 is out. The rules run in sequence and a later one overrides an earlier
// one, which is why most cases combine two of them. The request is both read and written: a moving
// pointer withdraws it even when the bar stays out because the pointer is in its strip.
TEST(BarRules, TheLaterVisibilityTestWins) {
    const struct {
        const char* what;
        BarKind kind;
        int state;
        bool request;
        BarView view;
        int expected;
        bool requestAfter;
    } cases[] = {
        {"pointer in the strip", BarKind::Control, 0, false, PointerIn(), 1, false},
        {"a still pointer in the strip", BarKind::Control, 0, false,
         [] {
             // Only a moving pointer brings the bar out; merely resting in the strip is not
             // enough.
             auto v = Story();
             v.inRegion = true;
             return v;
         }(),
         0, false},
        {"asked out by the keyboard", BarKind::Control, 0, true, Story(), 1, true},
        {"pinned, but skipping", BarKind::Control, 0, false,
         [] {
             auto v = Story();
             // The pin asks for the bar, but the test for skipping comes later and sends it home.
             v.pinned = true;
             v.skip = true;
             return v;
         }(),
         0, false},
        {"pinned, windows hidden", BarKind::Control, 1, false,
         [] {
             auto v = Story();
             v.pinned = true;
             v.mode = mode::WindowsHidden;
             return v;
         }(),
         0, false},
        {"pinned, the bars off", BarKind::Control, 1, false,
         [] {
             auto v = Story();
             v.pinned = true;
             v.barsEnabled = false;
             return v;
         }(),
         0, false},
        {"pinned, pointer anywhere", BarKind::Control, 1, false,
         [] {
             auto v = Story();
             v.pinned = true;
             v.pointerMoved = true;
             return v;
         }(),
         1, false},
        {"out for the quick confirmation", BarKind::Control, 1, true,
         [] {
             auto v = Story();
             // The quick confirmation freezes the bar: one that is out stays out, one at home
             // stays home, and the request is left as it was.
             v.mode = mode::QuickConfirm;
             return v;
         }(),
         1, true},
        {"not out for a quick confirmation", BarKind::Control, 0, true,
         [] {
             auto v = Story();
             v.mode = mode::QuickConfirm;
             return v;
         }(),
         0, true},
        {"the pointer moving withdraws the request", BarKind::Control, 1, true,
         [] {
             auto v = Story();
             v.pointerMoved = true;
             return v;
         }(),
         0, false},
        {"the pointer moving in the strip keeps it", BarKind::Control, 1, true, PointerIn(), 1,
         false},
        {"auto bar outside auto mode", BarKind::AutoMode, 0, false, PointerIn(), 0, false},
        {"auto bar in auto mode", BarKind::AutoMode, 0, false,
         [] {
             auto v = Story();
             // The same pointer movement as in the case before; only the mode makes the
             // difference.
             v.mode = mode::Auto;
             v.pointerMoved = v.inRegion = true;
             return v;
         }(),
         1, false},
        {"save bar switched off", BarKind::Save, 0, false,
         [] {
             auto v = Story();
             v.quickSaveBar = false;
             v.pointerMoved = v.inRegion = true;
             return v;
         }(),
         0, false},
        {"save bar over a menu, switched off", BarKind::Save, 0, false,
         [] {
             auto v = Story();
             v.quickSaveBar = false;
             // Over this menu the bar comes out without the pointer, even though it is switched
             // off for the story.
             v.mode = mode::Config;
             return v;
         }(),
         1, false},
        {"save bar over the title's save menu", BarKind::Save, 1, false,
         [] {
             auto v = Story();
             v.mode = mode::Title;
             v.wait = wait::TitleSaveMenu;
             // A pointer moving outside the strip would normally send the bar home; the save menu
             // of the title keeps it out.
             v.pointerMoved = true;
             return v;
         }(),
         1, false},
        {"save bar in a replay", BarKind::Save, 0, false,
         [] {
             auto v = PointerIn();
             v.replayRunning = true;
             return v;
         }(),
         0, false},
        {"a shown save bar ignores the replay", BarKind::Save, 1, false,
         [] {
             auto v = PointerIn();
             // The replay only stops the bar from coming out: from state 0 the same view gives 0,
             // from state 1 it stays 1.
             v.replayRunning = true;
             return v;
         }(),
         1, false},
    };
    for (const auto& c : cases) {
        // A copy, because the call may clear the request and the table is const.
        bool request = c.request;
        EXPECT_EQ(NextEdgeBarState(c.kind, c.state, request, c.view), c.expected) << c.what;
        EXPECT_EQ(request, c.requestAfter) << c.what;
    }
}

TEST(BarRules, TheStripsThePointerBringsTheBarsOutOf) {
    // The limits belong to the strip: for the control bar x 216 and y 570 are inside, 215 and 569
    // outside. The save bar's strip starts at x 770.
    EXPECT_TRUE(InBarRegion(BarKind::Control, 216, 216, 570));
    EXPECT_FALSE(InBarRegion(BarKind::Control, 216, 215, 590));
    EXPECT_FALSE(InBarRegion(BarKind::Control, 216, 400, 569));
    EXPECT_TRUE(InBarRegion(BarKind::Save, 800, 770, 3));
    EXPECT_FALSE(InBarRegion(BarKind::Save, 800, 769, 300));
}

TEST(BarRules, TheConfirmationZoomsInWhileItFadesInAndOutWhileItFadesOut) {
    // Plays a whole animation with the given look and collects zoom and opacity for each frame.
    // 256 stands for natural size and for fully opaque.
    const auto run = [](ZoomFade (*look)(int)) {
        Easing easing;
        std::vector<std::pair<int, int>> frames;
        bool done = false;
        while (!done) {
            // Advancing comes before looking, so the starting level is not recorded but the final
            // one is, even though done is already set by then.
            done = easing.Advance();
            const ZoomFade f = look(easing.level);
            frames.emplace_back(f.zoom, f.opacity);
        }
        return frames;
    };
    using Frames = std::vector<std::pair<int, int>>;
    // The sixth frame of the opening is the plain picture; of the closing, gone.
    EXPECT_EQ(run(OpeningLook),
              (Frames{{302, 73}, {287, 134}, {275, 182}, {266, 219}, {260, 243}, {256, 256}}));
    // The closing shrinks from 256 to 224 while the opening shrinks from 320 to 256. At level 6 of
    // 21 the opening has 320 - 64 * 6 / 21 = 302 and opacity 73, the closing 256 - 32 * 6 / 21 =
    // 247 and 256 - 73 = 183.
    EXPECT_EQ(run(ClosingLook),
              (Frames{{247, 183}, {240, 122}, {234, 74}, {229, 37}, {226, 13}, {224, 0}}));
}

TEST(BarRules, TheMessageBoxGrowsOutOfHalfAgainItsSize) {
    // State 0 is the box still growing. At level 6 the zoom is 384 - 36 = 348 and the opacity 64;
    // the integer division drops fractions, so the order of multiplying and dividing matters.
    for (int level : {0, 6, 11, 15, 18, 20, 21}) {
        const BoxLook look = MessageBoxLook(0, level);
        EXPECT_EQ(look.zoom, 384 - 128 * level / 21) << level;
        EXPECT_EQ(look.opacity, 224 * level / 21) << level;
    }
    EXPECT_EQ(MessageBoxLook(0, 0).zoom, 384); // 150 %
    EXPECT_EQ(MessageBoxLook(0, 21).zoom, 256);
    EXPECT_EQ(MessageBoxLook(1, 0).zoom, 256); // shown: natural size, 224/256
    EXPECT_EQ(MessageBoxLook(1, 0).opacity, 224);
    // Both results are half the argument less 4, with the half pixel dropped: 121 / 2 = 60, and 60
    // - 4 = 56.
    EXPECT_EQ(MessageBoxHot(400), 196);
    EXPECT_EQ(MessageBoxHot(121), 56);
}

} // namespace
} // namespace tavolle
