/*
 * Checks the arithmetic behind the screen transitions against exact results, with no screen or
 * task involved. A frame level and its duration become a progress from 0 to 256; from that, or
 * from level and duration directly, come the blends, zoom rectangles, curtain darkness and picture
 * offsets.
 */
#include "transitions/transition_math.h"

#include <gtest/gtest.h>

using namespace tavolle;

TEST(TransitionMath, ProgressRisesLinearlyToTheFullLevel) {
    struct Case {
        int level, duration, t;
    };
    // Each t is level x 256 / duration with the fraction dropped: 59 of 60 is 251.7, so 251.
    for (Case c : {Case{0, 60, 0},
                   {1, 60, 4},
                   {30, 60, 128},
                   {59, 60, 251},
                   {60, 60, 256},
                   {1, 7, 36},
                   {1, 1, 256}})
        EXPECT_EQ(Progress(c.level, c.duration), c.t) << c.level << "/" << c.duration;
    // Durations come in hundredths of a second.
    EXPECT_EQ(TransitionFrames(100), 60);
    EXPECT_EQ(TransitionFrames(50), 30);
    // 0.6 of a frame truncates to 0, so a positive duration can still give no frames.
    EXPECT_EQ(TransitionFrames(1), 0);
}

TEST(TransitionMath, FadeKindsPickModeAndDirection) {
    const int t = 64;
    // Kinds 4 to 7 do not repeat 0 to 3 in order: 5 pairs with 2, and 6 with 1. The level 192 is
    // 256 - 64, falling as t rises.
    const Blend expected[] = {
        {ModeDarken, 64},
        {ModeLighten, 192},
        {ModeDarken, 192},
        {ModeLighten, 64},
        {FlagMosaic | ModeDarken, 64},
        {FlagMosaic | ModeDarken, 192},
        {FlagMosaic | ModeLighten, 192},
        {FlagMosaic | ModeLighten, 64},
    };
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_EQ(FadeBlend(kind, t), expected[kind]) << kind;
    EXPECT_EQ(FadeBlend(9, t), (Blend{ModeCopy, 256}));
    EXPECT_EQ(FadeZoomAmount(0, t), 192);
    EXPECT_EQ(FadeZoomAmount(1, t), 192);
    EXPECT_EQ(FadeZoomAmount(2, t), 64);
    EXPECT_EQ(FadeZoomAmount(3, t), 64);
}

TEST(TransitionMath, BrightnessRunsFromBlackThroughNormalToWhite) {
    // The percentage is split at 100: half way to 150 is 125, and 25 x 256 / 100 lightens by 64;
    // half way to 0 is 50, which darkens at level 128.
    struct Case {
        int start, target, level;
        Blend blend;
    };
    // From 100 % to 150 % and to 0 % over 60 frames.
    for (Case c : {Case{100, 150, 0, {ModeLighten, 0}},
                   {100, 150, 30, {ModeLighten, 64}},
                   {100, 150, 60, {ModeLighten, 128}},
                   {100, 0, 30, {ModeDarken, 128}},
                   {100, 0, 60, {ModeDarken, 0}},
                   {200, 200, 60, {ModeLighten, 256}}})
        EXPECT_EQ(BrightnessBlend(Brightness(c.start, c.target, c.level, 60)), c.blend)
            << c.start << " -> " << c.target << " at " << c.level;
}

TEST(TransitionMath, ZoomRectangleClosesOnTheCentreAndStaysInsideThePicture) {
    // Each edge covers g/256 of its way inwards: at g 128 the left edge is 200 x 128 / 256 = 100.
    // Near a border the rectangle shifts instead of being clipped: around (100, 100) it would
    // start at (-100, -50), so it moves to (0, 0) and keeps its size.
    struct Case {
        int x, y, zoom, g;
        Rect expected;
    };
    for (Case c : {Case{400, 300, 200, 256, {200, 150, 600, 450}},
                   {400, 300, 200, 0, {0, 0, 800, 600}},
                   {400, 300, 200, 128, {100, 75, 700, 525}},
                   {100, 100, 200, 256, {0, 0, 400, 300}},      // pushed right and down
                   {750, 580, 200, 256, {400, 300, 800, 600}},  // pushed left and up
                   {400, 300, -200, 256, {200, 150, 600, 450}}, // the size of a negative zoom
                   {400, 300, 0, 256, {0, 0, 800, 600}}})       // 0 is no zoom
        EXPECT_EQ(ZoomRect(c.x, c.y, c.zoom, c.g), c.expected)
            << c.x << "," << c.y << " zoom " << c.zoom << " g " << c.g;
    EXPECT_EQ(EffectiveZoom(0), 100);
    EXPECT_EQ(EffectiveZoom(150), 150);
}

TEST(TransitionMath, CurtainColumnsDarkenAsTheFrontTravels) {
    // Darkness is not clamped, hence the inequalities: 256 or more is black, 0 or less is open.
    for (int k = 0; k < kCurtainColumns; ++k) {
        // Opening: all black at the start, all open at the end; closing the other way round.
        EXPECT_GE(CurtainDarkness(0, k, CurtainFront(0, 60)), 256) << k;
        EXPECT_LE(CurtainDarkness(0, k, CurtainFront(60, 60)), 0) << k;
        EXPECT_LE(CurtainDarkness(2, k, CurtainFront(0, 60)), 0) << k;
        EXPECT_GE(CurtainDarkness(2, k, CurtainFront(60, 60)), 256) << k;
    }
    // Half way (m = 528) the opening curtain shows column 0 and still hides column 39.
    EXPECT_EQ(CurtainFront(30, 60), 528);
    EXPECT_EQ(CurtainDarkness(0, 0, 528), -272);
    EXPECT_EQ(CurtainDarkness(0, 20, 528), 128);
    EXPECT_EQ(CurtainDarkness(0, 39, 528), 508);
    EXPECT_EQ(CurtainDarkness(2, 20, 528), 128);
}

TEST(TransitionMath, DirectionsSlidesAndPushes) {
    const Step steps[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (int d = 0; d < 8; ++d)
        EXPECT_EQ(DirectionStep(d), steps[d]) << d;
    EXPECT_EQ(DirectionStep(8), (Step{0, 0}));
    EXPECT_EQ(DirectionStep(-1), (Step{0, 0}));

    // Sliding in towards the upper left starts a full screen up and to the left.
    EXPECT_EQ(SlideOffset(5, 0, 0, 60), (Step{-800, -600}));
    EXPECT_EQ(SlideOffset(5, 1, 30, 60), (Step{-400, -300}));
    EXPECT_EQ(SlideOffset(5, 0, 60, 60), (Step{0, 0}));
    // Kind 3 moves outwards: a quarter of 600 rows is 150, where a slide in would still be at 450.
    EXPECT_EQ(SlideOffset(2, 3, 15, 60), (Step{0, 150}));

    // The two pictures stay a full screen apart along the direction, so they meet without a gap:
    // 400 - 800 = -400 for direction 7 half way.
    EXPECT_EQ(PushOldOffset(0, 0, 60), (Step{0, 0}));
    EXPECT_EQ(PushNewOffset(0, 0, 60), (Step{-800, 0}));
    EXPECT_EQ(PushOldOffset(7, 30, 60), (Step{400, -300}));
    EXPECT_EQ(PushNewOffset(7, 30, 60), (Step{-400, 300}));
}
