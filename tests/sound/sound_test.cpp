/*
 * Checks level-to-volume conversion, fully loaded sounds, the sound cache and devices without
 * output. Most tests write a sound file, add it to an archive set, load it from there and pull
 * output through render, so what was heard can be compared sample by sample without waiting for
 * real time. The HostAudio tests instead open a device through SDL and, where there is output,
 * poll against a deadline. The device behind all this publishes its mixer in the global
 * gSoundMixer, which is null while there is no output.
 */
#include "support/scoped_env.h"
#include "support/sound_objects.h"

#include "sound/sound.h"
#include "sound/sound_cache.h"
#include "sound/streamed_sound.h"
#include "sound/volume_law.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace tavolle {
namespace {

TEST(VolumeLaw, TurnsLevelsIntoHundredthsOfADecibel) {
    // Levels from 1 up follow 2000 * log10(level / 256), cut toward zero: 300 gives 137.76 and so
    // 137, 1 gives -4816.48 and so -4816. Zero and below have no logarithm and take the floor of
    // -10000.
    const std::pair<int, std::int32_t> cases[] = {{0, -10000}, {-5, -10000}, {256, 0},
                                                  {128, -602}, {64, -1204},  {1, -4816},
                                                  {300, 137},  {255, -3}};
    for (const auto& [level, volume] : cases)
        EXPECT_EQ(volumeForLevel(level), volume) << level;
}

class SoundTest : public test::SoundObjects {};

TEST_F(SoundTest, PlaysTheDecodedSamplesOnceOrLooped) {
    writeNumberedWav("Effect.wav", 1000);
    Sound sound;
    ASSERT_TRUE(sound.load(set_, "EFFECT.WAV"));
    EXPECT_EQ(sound.level(), 256);
    sound.playOnce();
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_EQ(firstMismatch(render(1200),
                            [](std::size_t i) -> std::optional<std::uint32_t> {
                                // The expected value is the source frame number, so a skipped or
                                // repeated frame shows up at its exact place; nullopt stands for
                                // the 200 frames after the end.
                                if (i < 1000) return static_cast<std::uint32_t>(i);
                                return std::nullopt;
                            }),
              -1);
    EXPECT_FALSE(sound.isPlaying());

    sound.playLooped();
    EXPECT_TRUE(sound.isLooping());
    // 2500 frames are two whole laps and half of a third, which leaves the sound at frame 500 for
    // the pause below.
    EXPECT_EQ(firstMismatch(render(2500),
                            [](std::size_t i) { return std::optional<std::uint32_t>(i % 1000); }),
              -1);
    sound.pause();
    EXPECT_FALSE(sound.isPlaying());
    sound.resume(); // on from frame 500, still looped
    EXPECT_EQ(
        firstMismatch(render(600),
                      [](std::size_t i) { return std::optional<std::uint32_t>((500 + i) % 1000); }),
        -1);
    EXPECT_TRUE(sound.isLooping());
    sound.stop();
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(SoundTest, LevelAndPositionInMilliseconds) {
    run("sox -n -r 22050 -c 1 -b 16 Voice.wav synth 2.0 sine 440");
    addFile("Voice.wav");
    Sound sound;
    ASSERT_TRUE(sound.load(set_, "Voice.wav"));
    sound.playOnce();
    const auto full = render(2000);
    sound.setLevel(128);
    EXPECT_EQ(sound.level(), 128);
    // Playing again starts from the top, so both renders cover the same stretch and can be
    // compared index by index.
    sound.playOnce();
    const auto half = render(2000);
    // The samples interleave two channels, and the odd stride of 97 visits both. The tolerance is
    // needed because -602 hundredths of a decibel is not exactly one half.
    for (std::size_t i = 0; i < full.size(); i += 97)
        EXPECT_NEAR(half[i], full[i] / 2, 2) << i;

    sound.seekMs(1500);
    EXPECT_EQ(sound.positionMs(), 1500u);
    sound.resume();
    // 4410 frames at the output's 44100 Hz use up 2205 frames of this 22050 Hz file, so the
    // position moves by time, not by output frames.
    render(4410); // 100 ms of output
    EXPECT_EQ(sound.positionMs(), 1600u);
    sound.seekMs(2000); // the end itself is not a position: nothing moves
    EXPECT_EQ(sound.positionMs(), 1600u);
    sound.setLevel(0);
    sound.playOnce();
    for (std::int16_t s : render(500))
        ASSERT_EQ(s, 0);
}

TEST_F(SoundTest, LoadFailsForMissingOrUndecodableEntries) {
    writeFile("Text.wav", "not a sound at all");
    addFile("Text.wav");
    writeNumberedWav("Fine.wav", 10);
    Sound sound;
    // A good sound has to be loaded first, otherwise loaded() being false after the failure would
    // prove nothing.
    ASSERT_TRUE(sound.load(set_, "Fine.wav"));
    EXPECT_FALSE(sound.load(set_, "Missing.wav"));
    EXPECT_FALSE(sound.loaded()); // the old sound went first
    EXPECT_FALSE(sound.load(set_, "Text.wav"));
    sound.playOnce(); // nothing to play, nothing happens
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_EQ(sound.positionMs(), 0u);
}

TEST_F(SoundTest, CacheKeepsOneSoundPerSetAndName) {
    writeNumberedWav("SystemSE_Cursor.wav", 100);
    // Both sets hold the same file under the same name, so the set alone tells the two cache
    // entries apart.
    ArchiveSet other;
    ASSERT_TRUE(other.addFile("SystemSE_Cursor.wav"));
    SoundCache cache;
    // Set before anything is cached: sounds loaded later must take on this level, and the later
    // change to 64 must reach those already held.
    cache.setLevel(128);
    Sound* first = cache.get(set_, "SystemSE_Cursor.wav");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->level(), 128);
    EXPECT_EQ(cache.get(set_, "systemse_cursor.WAV"), first);
    Sound* second = cache.get(other, "SystemSE_Cursor.wav");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(cache.get(set_, "SystemSE_Missing.wav"), nullptr);
    // The failed lookup leaves no entry behind, and the differently cased name added none.
    EXPECT_EQ(cache.size(), 2u);
    cache.setLevel(64);
    EXPECT_EQ(first->level(), 64);
    EXPECT_EQ(second->level(), 64);
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(SoundTest, SilentDeviceLoadsNothingAndPlaysNothing) {
    writeNumberedWav("Music.wav", 50000);
    // Initialising again with a null output succeeds and replaces the fixture's working mixer with
    // none.
    ASSERT_TRUE(device_.init(nullptr, false, clock_));
    EXPECT_FALSE(device_.hasOutput());
    EXPECT_EQ(gSoundMixer, nullptr);

    Sound sound;
    EXPECT_TRUE(sound.load(set_, "Missing.wav")); // nothing is even looked up
    sound.playOnce();
    sound.setLevel(100);
    EXPECT_FALSE(sound.isPlaying());

    StreamedSound music;
    EXPECT_FALSE(music.open(set_, "Missing.wav")); // the entry itself must exist
    EXPECT_TRUE(music.open(set_, "Music.wav"));
    music.playFromLoop(0, 0);
    EXPECT_EQ(music.state(), StreamState::Stopped);
    EXPECT_EQ(music.playPositionMs(), 0u);
    // With no output these calls need only return; there is no state to check afterwards.
    music.pause();
    music.resume();
}

// The host's output: SDL's dummy driver plays in real time; a driver that does not exist
// stands for a machine without a sound card.
class HostAudio : public test::SoundFiles {};

TEST_F(HostAudio, DummyDriverPlaysInRealTime) {
    // Must be set before init, since SDL picks its driver from this variable when audio starts.
    const test::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    run("sox -n -r 44100 -c 2 -b 16 Beep.wav synth 0.1 sine 880");
    ArchiveSet set;
    ASSERT_TRUE(set.addFile("Beep.wav"));
    platform::SystemClock clock;
    SoundDevice device;
    ASSERT_TRUE(device.init(true, clock));
    ASSERT_TRUE(device.hasOutput());
    Sound beep;
    ASSERT_TRUE(beep.load(set, "Beep.wav"));
    ASSERT_TRUE(beep.loaded());
    beep.playOnce();
    // The beep lasts 0.1 s; the deadline keeps a stalled driver from hanging the test, and the
    // check after the loop tells the two endings apart.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (beep.isPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(beep.isPlaying());
}

TEST_F(HostAudio, WithoutAnOutputTheDeviceRunsSilent) {
    const test::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    platform::SystemClock clock;
    SoundDevice device;
    EXPECT_TRUE(device.init(false, clock));
    EXPECT_FALSE(device.hasOutput());
    EXPECT_EQ(gSoundMixer, nullptr);
    ArchiveSet set;
    Sound sound;
    // The set is empty, yet load reports success; loaded() is what tells whether there are
    // samples.
    EXPECT_TRUE(sound.load(set, "Anything.wav"));
    EXPECT_FALSE(sound.loaded());
}

} // namespace
} // namespace tavolle
