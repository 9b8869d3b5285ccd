// The screen effects frame by frame: the shake's offsets and its decay, the wave's phase and
// amplitude, the zoom's way to its target.

#include "game/screen_motion.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace tavolle {
namespace {

// Steps Shake, Wave and Zoom records by hand, one call for each frame, and compares the numbers
// they reach. The progress lives in the record itself, so repeated calls on one record play an
// effect through, while StepShake also returns the offsets for that frame. StepShake takes its
// random source as an argument, which makes random shakes repeatable; NoRandom serves the shakes
// that have no random flag.
int NoRandom() {
    return 0;
}

TEST(Shake, ATimedShakeFadesOutOverItsFramesAndEnds) {
    Shake shake{.amplitude = 10, .duration = 5, .framesLeft = 5, .flags = 4 | ShakeScene};
    std::vector<int> xs;
    for (int i = 0; i < 6; ++i) {
        const ShakeOffsets o = StepShake(shake, true, NoRandom);
        xs.push_back(o.sceneX);
        EXPECT_EQ(o.sceneY, 0);
        EXPECT_EQ(o.textX, 0); // the text does not move with a scene shake
    }
    // The offset is 10 x frames left / 5: 10 with five left, 2 with one left. The sixth step finds
    // none left, gives 0 and clears the amplitude and duration.
    EXPECT_EQ(xs, (std::vector<int>{10, 8, 6, 4, 2, 0}));
    EXPECT_EQ(shake.amplitude, 0);
    EXPECT_EQ(shake.duration, 0);
}

TEST(Shake, EachDirectionMovesWhatItsFlagsName) {
    struct Case {
        int flags;
        int random;
        // The values stand in the order sceneX, sceneY, textX, textY.
        ShakeOffsets expected;
    };
    // At amplitude 6 a random offset lies in -3 .. 3. A random value of 5 gives 5 - 3 = 2, and 13
    // mod 7 = 6 gives 3, the upper end. Both axes agree here because the source returns the same
    // number at every call.
    const Case cases[] = {
        {ShakeVertical | ShakeText, 0, {0, 0, 0, 6}},
        {4 | ShakeScene | ShakeText, 0, {6, 0, 6, 0}},
        // Random: rand() mod (a + 1) - a / 2 on each axis.
        {ShakeRandom | ShakeScene, 5, {5 - 3, 5 - 3, 0, 0}},
        {ShakeRandom | ShakeScene, 13, {6 - 3, 6 - 3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Shake shake{.amplitude = 6, .flags = c.flags};
        const ShakeOffsets o = StepShake(shake, true, [&] { return c.random; });
        EXPECT_EQ(o.sceneX, c.expected.sceneX);
        EXPECT_EQ(o.sceneY, c.expected.sceneY);
        EXPECT_EQ(o.textX, c.expected.textX);
        EXPECT_EQ(o.textY, c.expected.textY);
        EXPECT_EQ(shake.amplitude, 6); // a shake without duration goes on
    }
}

TEST(Shake, NothingShakesOutsideItsModesOrBelowZero) {
    Shake timed{.amplitude = 10, .duration = 5, .framesLeft = 5, .flags = 4 | ShakeScene};
    const ShakeOffsets o = StepShake(timed, false, NoRandom);
    EXPECT_EQ(o.sceneX, 0);
    EXPECT_EQ(timed.framesLeft, 5); // waits for a mode in which it shakes

    // A negative amplitude, which would make rand() mod 0, is no shake at all.
    Shake negative{.amplitude = -1, .flags = ShakeRandom | ShakeScene | ShakeText};
    const ShakeOffsets n = StepShake(negative, true, [] { return 7; });
    EXPECT_EQ(n.sceneX, 0);
    EXPECT_EQ(n.textY, 0);
    // The negative value is also replaced in the record, so later steps start from 0.
    EXPECT_EQ(negative.amplitude, 0);

    Shake huge{.amplitude = INT_MAX, .flags = ShakeRandom | ShakeScene};
    const ShakeOffsets h = StepShake(huge, true, [] { return INT_MAX; });
    // INT_MAX mod 2^31 is INT_MAX itself, and taking off half leaves 1073741824. In 32 bits a + 1
    // would overflow before the remainder is taken.
    EXPECT_EQ(h.sceneX, INT_MAX - INT_MAX / 2); // a + 1 taken in 64 bits
}

TEST(Wave, ThePhaseStaysInItsTurnForAnySpeed) {
    struct Case {
        int phase, speed, expected;
    };
    // A turn is 8192. 8000 + 300 = 8300 wraps to 108, and 100 - 300 = -200 comes up to 7992, since
    // a plain C++ remainder would stay negative. INT_MIN is a whole number of turns and leaves the
    // phase at 0.
    const Case cases[] = {
        {8000, 300, 108},         {100, -300, 7992},
        {0, -8192 * 3 - 1, 8191}, {8191, INT_MAX, static_cast<int>((8191LL + INT_MAX) % 8192)},
        {0, INT_MIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Wave wave{.phase = c.phase, .speed = c.speed};
        StepWave(wave);
        EXPECT_EQ(wave.phase, c.expected);
    }
}

TEST(Wave, TheAmplitudeMovesToItsTargetOverTheDuration) {
    Wave wave{.amplitude = 0, .start = 0, .target = 31, .duration = 3};
    std::vector<int> amplitudes;
    for (int i = 0; i < 4; ++i) {
        StepWave(wave);
        amplitudes.push_back(wave.amplitude);
    }
    // Each value is 31 x counter / 3 cut to a whole number: 10, 20, 31. The fourth step finds the
    // counter at the duration and moves nothing.
    EXPECT_EQ(amplitudes, (std::vector<int>{10, 20, 31, 31}));
    EXPECT_EQ(wave.counter, wave.duration);
}

TEST(Zoom, FactorAndCentreMoveTogether) {
    Zoom zoom{.factor = 256,
              .start = 256,
              .target = 384,
              .x = 320,
              .y = 240,
              .startX = 320,
              .startY = 240,
              .targetX = 400,
              .targetY = 300,
              .duration = 4};
    StepZoom(zoom);
    EXPECT_EQ(zoom.factor, 256 + 128 / 4);
    EXPECT_EQ(zoom.x, 320 + 80 / 4);
    EXPECT_EQ(zoom.y, 240 + 60 / 4);
    // Three steps would reach the target; the other two check that neither the values nor the
    // counter run past it.
    for (int i = 0; i < 5; ++i)
        StepZoom(zoom);
    EXPECT_EQ(zoom.factor, 384);
    EXPECT_EQ(zoom.x, 400);
    EXPECT_EQ(zoom.counter, 4);

    Zoom far{.start = INT_MIN, .target = INT_MAX, .duration = 2};
    StepZoom(far); // in 64 bits
    // The distance 4294967295 does not fit an int; half of it, 2147483647, added to INT_MIN gives
    // -1.
    EXPECT_EQ(far.factor,
              static_cast<int>(INT_MIN + (static_cast<long long>(INT_MAX) - INT_MIN) / 2));
}

} // namespace
} // namespace tavolle
