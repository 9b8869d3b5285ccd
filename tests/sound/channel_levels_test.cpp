// The loudness arithmetic of the channels: level formulas, fades and the lowering factor.

#include "sound/channel_levels.h"
#include "sound/level_fade.h"
#include "sound/volume_law.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace tavolle {
namespace {

// Music and voice count 100 % as 256, effects as 128, so an effect reaches the cap only at 200 %;
// 250 % would be 320. Masters are out of 64 and the lowering factor out of 256. Divisions drop
// their fraction: 80 % of 256 is 204.8 and gives 204.
TEST(ChannelLevels, Formulas) {
    struct Case {
        const char* what;
        int got, expected;
    };
    const Case cases[] = {
        {"music at 100 % with every master full", musicLevel(100, 64, 256, 100), 256},
        {"music master at half", musicLevel(100, 32, 256, 100), 128},
        {"music lowered", musicLevel(100, 64, 128, 100), 128},
        {"track volume at 80 %", musicLevel(100, 64, 256, 80), 204},
        {"truncation in order: 33 % → 84 → 63 → 31", musicLevel(33, 48, 128, 100), 31},
        {"music above full is held at 256", musicLevel(150, 64, 256, 100), 256},
        {"negative music is silence", musicLevel(-20, 64, 256, 100), 0},
        {"a script's huge level does not overflow", musicLevel(INT_MAX, 64, 256, 100), 256},
        {"effect at 100 % sits at half", effectLevel(100, 64, 256), 128},
        {"effect lowered", effectLevel(100, 64, 128), 64},
        {"effect at 250 % is held at 256", effectLevel(250, 64, 256), 256},
        {"voice at 100 %", voiceLevel(100, 64), 256},
        {"voice above full is not held", voiceLevel(150, 64), 384},
        {"voice with master at half", voiceLevel(50, 32), 64},
        {"system sounds at the default master", systemLevel(64), 256},
        {"system sounds at the slider's top", systemLevel(32), 128},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    // Volumes are hundredths of a decibel relative to full level. Level 128 is half of 256, and
    // 2000 * log10(0.5) = -602.06 is kept as -602.
    EXPECT_EQ(volumeForLevel(musicLevel(100, 64, 256, 100)), 0);
    EXPECT_EQ(volumeForLevel(effectLevel(100, 64, 256)), -602);
}

// 100 units of time make 60 frames, cut toward zero: 1 gives 0.6 and therefore no frame at all,
// and -5 gives -3.
TEST(ChannelLevels, FadeTimesBecomeFrames) {
    EXPECT_EQ(fadeFrames(100), 60);
    EXPECT_EQ(fadeFrames(50), 30);
    EXPECT_EQ(fadeFrames(1), 0);
    EXPECT_EQ(fadeFrames(-5), -3);
    // Any time a script gives, without overflowing on the way.
    EXPECT_EQ(fadeFrames(INT_MAX), 1288490188);
    EXPECT_EQ(fadeFrames(INT_MIN), -1288490188);
}

// Collects the level after each frame and expects each one to have had something to apply, so a
// caller must not ask for more frames than the fade has left.
std::vector<int> run(LevelFade& fade, int frames, bool skipping = false) {
    std::vector<int> levels;
    for (int i = 0; i < frames; ++i) {
        EXPECT_TRUE(fade.advance(skipping));
        levels.push_back(fade.level());
    }
    return levels;
}

// The last frame lands exactly on the target: adding a truncated step of 33 three times would end
// at 99. A ToTarget fade then goes back to None, while OutAndEnd keeps its mode and reports
// over().
TEST(LevelFade, FadesEndWhereTheyShould) {
    LevelFade fade;
    fade.start(FadeMode::ToTarget, 0, 100, 3);
    EXPECT_EQ(fade.level(), 0);
    EXPECT_EQ(run(fade, 3), (std::vector<int>{33, 66, 100}));
    EXPECT_EQ(fade.mode(), FadeMode::None);
    EXPECT_FALSE(fade.over());
    EXPECT_FALSE(fade.advance(false)); // nothing more to apply
    EXPECT_EQ(fade.level(), 100);

    fade.start(FadeMode::OutAndEnd, 100, 0, 4);
    EXPECT_EQ(run(fade, 3), (std::vector<int>{75, 50, 25}));
    EXPECT_FALSE(fade.over());
    EXPECT_EQ(run(fade, 1), (std::vector<int>{0}));
    EXPECT_TRUE(fade.over());
    EXPECT_EQ(fade.mode(), FadeMode::OutAndEnd);
    EXPECT_FALSE(fade.advance(false)); // never steps past its end

    fade.start(FadeMode::ToTarget, 20, 80, 60);
    EXPECT_EQ(run(fade, 1, true), (std::vector<int>{80})); // skipping: straight to the end
    EXPECT_EQ(fade.mode(), FadeMode::None);
}

// fadeFrames(1) is 0, so start() has to finish the fade itself: neither the 40 set before nor the
// starting level 0 may remain. An OutAndEnd fade without frames is over at once.
TEST(LevelFade, NoFramesMeansTheTargetAtOnce) {
    LevelFade fade;
    fade.set(40);
    fade.start(FadeMode::ToTarget, 0, 90, fadeFrames(1));
    EXPECT_EQ(fade.level(), 90);
    EXPECT_EQ(fade.mode(), FadeMode::None);
    EXPECT_FALSE(fade.over());

    fade.start(FadeMode::OutAndEnd, 90, 0, 0);
    EXPECT_EQ(fade.level(), 0);
    EXPECT_TRUE(fade.over());

    fade.start(FadeMode::ToTarget, 0, 50, 10); // a new fade is not over
    EXPECT_FALSE(fade.over());
}

// After five of ten frames the level is 50, yet the change jumps to 100 first and then moves (20 -
// 100) / 4 = -20 a frame.
TEST(LevelFade, ChangeStartsFromWhereARunningFadeWasGoing) {
    LevelFade fade;
    fade.start(FadeMode::ToTarget, 0, 100, 10);
    run(fade, 5);
    EXPECT_EQ(fade.level(), 50);
    fade.change(20, 4); // starts at the old target, 100
    EXPECT_EQ(fade.level(), 100);
    EXPECT_EQ(run(fade, 4), (std::vector<int>{80, 60, 40, 20}));

    fade.change(70, 0); // no time: at once, and the fade stops
    EXPECT_EQ(fade.level(), 70);
    EXPECT_FALSE(fade.fading());
    fade.change(40, 3); // from the level when nothing fades
    EXPECT_EQ(run(fade, 3), (std::vector<int>{60, 50, 40}));
}

// advance() reports whether the factor moved, so it turns false once 128 or 256 is reached. The
// rates follow from the frame counts: 128 / 32 = 4 for music and 128 / 8 = 16 for effects, the
// same on the way back up.
TEST(Lowering, HalvesAndRecoversAtItsRate) {
    struct Case {
        int rate, frames;
    };
    for (const auto [rate, frames] :
         {Case{Lowering::kMusicRate, 32}, Case{Lowering::kEffectRate, 8}}) {
        SCOPED_TRACE(rate);
        Lowering lowering(rate);
        for (int i = 1; i <= frames; ++i) {
            EXPECT_TRUE(lowering.advance(true));
            EXPECT_EQ(lowering.factor(), Lowering::kFull - i * rate);
        }
        EXPECT_EQ(lowering.factor(), 128); // half after exactly `frames` frames
        EXPECT_FALSE(lowering.advance(true));
        for (int i = 0; i < frames; ++i)
            EXPECT_TRUE(lowering.advance(false));
        EXPECT_EQ(lowering.factor(), 256);
        EXPECT_FALSE(lowering.advance(false));
    }
}

} // namespace
} // namespace tavolle
