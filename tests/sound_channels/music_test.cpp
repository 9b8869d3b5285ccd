// The music slots: levels, the music table, heard flags, loop points, fades, pausing and the
// music room.

#include "channels_fixture.h"

#include "persist/config_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tavolle {
namespace {

using test::ChannelsTest;

// Plays tracks on slots A and B and checks the level, position and state of their streams, the
// heard flags in config and the saved file. A slot leads to its current MusicTask; a fade out
// empties the slot at once while the task plays on in the layer until its fade is over, so tests
// keep a pointer or count tasks to follow it. Fade times are hundredths of a second at 60 frames a
// second. Fades step once a frame, and only after the frame that files the task. The music room
// steps through slot A and the heard flags.
class MusicTest : public ChannelsTest {
  protected:
    // Clears the flags in memory only; the saved configuration is not written here.
    static void clearHeard() {
        std::fill(std::begin(config.musicHeard), std::end(config.musicHeard), 0);
    }
};

// The expected level is 256 scaled by the level asked for, by the master out of 64 and by the
// row's volume, with the fraction dropped: 256 * 60 / 100 is 153.6 and gives 153.
TEST_F(MusicTest, LevelFollowsMasterLoweringAndTheTracksRow) {
    struct Case {
        const char* what;
        int track, level, master, variant, expected;
    };
    const Case cases[] = {
        {"100 % with the master full plays at 256 (0 dB)", kTheme, 100, 64, 1, 256},
        {"the master at half", kTheme, 100, 32, 1, 128},
        {"a row volume of 50 %", kQuiet, 100, 64, 1, 128},
        {"the arranged variant uses row n + 39 (25 %)", kTheme, 100, 64, 0, 64},
        {"a level of 60 %", kTheme, 60, 64, 1, 153},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        config.musicVolume = c.master;
        // With 1 the track's own row is used; with 0 the row 39 further on, where the theme has 25
        // %: 256 * 25 / 100 = 64.
        config.originalMusic = c.variant;
        channels_->playMusic(MusicSlot::B, c.track, c.level, false);
        ASSERT_NE(channels_->music(MusicSlot::B), nullptr);
        EXPECT_EQ(channels_->music(MusicSlot::B)->track(), c.track);
        EXPECT_EQ(musicSoundLevel(MusicSlot::B), c.expected);
        EXPECT_EQ(channels_->music(MusicSlot::B)->stream().state(), StreamState::Playing);
    }
    // A new master is applied when the configuration screen says so.
    config.originalMusic = 1;
    config.musicVolume = 64;
    channels_->playMusic(MusicSlot::A, kTheme, 100, false);
    config.musicVolume = 16;
    EXPECT_EQ(musicSoundLevel(MusicSlot::A), 256);
    channels_->applyMusicLevels();
    // 256 * 16 / 64 = 64.
    EXPECT_EQ(musicSoundLevel(MusicSlot::A), 64);
    // Five cases and the start on slot A; applying the levels does not count as a start.
    EXPECT_EQ(host_.musicStarts, 6);
}

TEST_F(MusicTest, FirstPlayOfATrackMarksItHeardAndWritesTheConfiguration) {
    channels_->playMusic(MusicSlot::A, kTheme, 100, false);
    EXPECT_EQ(config.musicHeard[kTheme], 1);
    ConfigRecord stored{};
    // Read back from the disk, since the flag in memory does not show that the file was written.
    ASSERT_TRUE(decodeConfigFile(readFile("Save/Config.dat"), stored));
    EXPECT_EQ(stored.musicHeard[kTheme], 1);

    // With the file gone, a second write would show by bringing it back.
    std::filesystem::remove("Save/Config.dat");
    channels_->playMusic(MusicSlot::A, kTheme, 100, false);
    EXPECT_FALSE(std::filesystem::exists("Save/Config.dat")); // heard before: nothing written
}

TEST_F(MusicTest, TracksOutsideTheTableDoNothing) {
    // Puts a track on slot A that a bad number could wrongly replace, and marks the theme heard
    // before the snapshot is taken.
    channels_->playMusic(MusicSlot::A, kTheme, 100, false);
    const ConfigRecord before = config;
    std::filesystem::remove("Save/Config.dat");
    for (const int track : {-1, kMusicTrackCount, kArrangedMusicRow + 1, 100000}) {
        SCOPED_TRACE(track);
        channels_->playMusic(MusicSlot::A, track, 100, false);
        channels_->playMusicFaded(MusicSlot::B, track, 100, 100, 0, true);
        EXPECT_EQ(channels_->music(MusicSlot::A)->track(), kTheme); // still playing
        EXPECT_EQ(channels_->music(MusicSlot::B), nullptr);
    }
    // Compares the whole record, so a heard flag set by a bad number would show, and so would a
    // change to another field.
    EXPECT_EQ(std::memcmp(&before, &config, sizeof config), 0);
    EXPECT_FALSE(std::filesystem::exists("Save/Config.dat"));
    EXPECT_EQ(host_.musicStarts, 1);
}

TEST_F(MusicTest, LoopPointsOfTheTable) {
    struct Case {
        const char* what;
        int track;
        bool fromLoop;
        bool loops;
        std::uint32_t startFrame;
    };
    const Case cases[] = {
        {"a looping track from its start", kTheme, false, true, 0},
        {"a looping track from its loop point", kTheme, true, true, kThemeLoop},
        {"a track that does not loop", kJingle, false, false, 0},
        {"one that does not loop, asked to start at its loop point, starts at the top", kJingle,
         true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        channels_->playMusic(MusicSlot::A, c.track, 100, c.fromLoop);
        const StreamedSound& stream = channels_->music(MusicSlot::A)->stream();
        EXPECT_EQ(stream.state(), StreamState::Playing);
        EXPECT_EQ(stream.loops(), c.loops);
        if (c.loops) {
            // The loop start is the same in both theme cases: beginning at the loop point or at
            // the top does not move it.
            EXPECT_EQ(stream.loopStart(), std::uint32_t{kThemeLoop});
        }
        // The position is read only after settle, as it is after a resume or a restart. From there
        // each frame adds kFrameAudio to it.
        settle();
        EXPECT_EQ(stream.currentFrame(), c.startFrame);
        frames(30);
        EXPECT_EQ(stream.currentFrame(), c.startFrame + 30 * test::kFrameAudio);
    }
}

TEST_F(MusicTest, AOnceThroughTrackStopsPlayingWhenItHasBeenHeard) {
    channels_->playMusic(MusicSlot::A, kJingle, 100, false);
    EXPECT_TRUE(channels_->musicPlaying());
    frames(89); // 1.48 s of its 1.5
    EXPECT_TRUE(channels_->musicPlaying());
    // 91 frames are about 1.52 s, past the end of the jingle.
    frames(2);
    EXPECT_FALSE(channels_->musicPlaying());
    EXPECT_NE(channels_->music(MusicSlot::A), nullptr); // the slot keeps it until stopped

    channels_->playMusic(MusicSlot::A, kTheme, 100, false);
    frames(400); // a looping track plays on
    EXPECT_TRUE(channels_->musicPlaying());
    channels_->stopMusic(MusicSlot::A);
    EXPECT_FALSE(channels_->musicPlaying());
    EXPECT_EQ(channels_->musicPositionMs(), 0u);
}

TEST_F(MusicTest, FadesEndWhereTheyShould) {
    // After the track come the time, the level to reach and the level to start from.
    channels_->playMusicFaded(MusicSlot::A, kTheme, 100, 80, 20, false); // 60 frames
    const MusicTask* music = channels_->music(MusicSlot::A);
    EXPECT_EQ(music->levelPercent(), 20);
    // 256 * 20 / 100 is 51.2, cut to 51.
    EXPECT_EQ(musicSoundLevel(MusicSlot::A), 51);
    frames(1); // the task is filed in the frame it was made and steps from the next
    frames(30);
    // Half of the 60 steps: 20 + 60 * 30 / 60 = 50.
    EXPECT_EQ(music->levelPercent(), 50);
    EXPECT_EQ(musicSoundLevel(MusicSlot::A), 128);
    frames(30);
    EXPECT_EQ(music->levelPercent(), 80);
    EXPECT_FALSE(music->fade().fading());

    channels_->setMusicLevel(MusicSlot::A, 50, 20); // 30 frames down
    frames(30);
    EXPECT_EQ(music->levelPercent(), 20);
    channels_->setMusicLevel(MusicSlot::A, 0, 100); // at once
    EXPECT_EQ(music->levelPercent(), 100);
    EXPECT_EQ(musicSoundLevel(MusicSlot::A), 256);

    channels_->fadeOutMusic(MusicSlot::A, 50);
    EXPECT_EQ(channels_->music(MusicSlot::A), nullptr); // the slot is free at once
    // The pointer was taken before the fade, since the slot no longer leads to the task. It must
    // not be used once the fade has ended and the task is gone.
    EXPECT_TRUE(music->fadingOut());
    frames(29);
    // The part already faded is cut to a whole number: 100 * 29 / 30 gives 96, which leaves 4.
    EXPECT_EQ(music->levelPercent(), 4);
    EXPECT_EQ(tasksIn(MusicTask::kLayer), 1u);
    frames(1);
    EXPECT_EQ(tasksIn(MusicTask::kLayer), 0u); // over and gone
}

// A time becomes time * 60 / 100 frames, cut to a whole number, so 1 gives none. While skipping,
// even 100, otherwise 60 frames, applies at once.
TEST_F(MusicTest, FadesThatMakeNoFrameApplyAtOnce) {
    struct Case {
        const char* what;
        int time;
        bool skip;
    };
    const Case cases[] = {
        {"no time", 0, false},
        {"one hundredth: no frame", 1, false},
        {"skipping", 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host_.skip = c.skip;
        channels_->playMusicFaded(MusicSlot::A, kTheme, c.time, 90, 10, false);
        EXPECT_EQ(channels_->music(MusicSlot::A)->levelPercent(), 90);
        EXPECT_FALSE(channels_->music(MusicSlot::A)->fade().fading());
        channels_->setMusicLevel(MusicSlot::A, c.time, 40);
        EXPECT_EQ(channels_->music(MusicSlot::A)->levelPercent(), 40);
        channels_->fadeOutMusic(MusicSlot::A, c.time);
        EXPECT_EQ(channels_->music(MusicSlot::A), nullptr);
        frames(1);
        EXPECT_EQ(tasksIn(MusicTask::kLayer), 0u);
    }
}

TEST_F(MusicTest, NewMusicOnASlotLetsTheFadingTrackFinish) {
    channels_->playMusic(MusicSlot::A, kTheme, 100, false);
    const MusicTask* old = channels_->music(MusicSlot::A);
    // Files the task, so that the fade takes its first step in the next frame.
    frames(1);
    channels_->fadeOutMusic(MusicSlot::A, 100); // 60 frames
    frames(10);
    channels_->playMusic(MusicSlot::A, kQuiet, 100, false);
    frames(10);
    EXPECT_EQ(tasksIn(MusicTask::kLayer), 2u);
    EXPECT_EQ(old->stream().state(), StreamState::Playing);
    // Ten steps before the new music and ten after it: 100 - 33 = 67, so the new start did not
    // disturb the fade.
    EXPECT_EQ(old->levelPercent(), 100 - 100 * 20 / 60);
    // The last 40 of the fade's 60 frames.
    frames(40);
    EXPECT_EQ(tasksIn(MusicTask::kLayer), 1u);
    EXPECT_EQ(channels_->music(MusicSlot::A)->track(), kQuiet);

    // Music that is not fading out ends at once.
    channels_->playMusic(MusicSlot::A, kTheme, 100, false);
    frames(1);
    EXPECT_EQ(tasksIn(MusicTask::kLayer), 1u);
}

TEST_F(MusicTest, PauseAndResumeBothSlotsAtTheSavedFrame) {
    channels_->playMusic(MusicSlot::A, kTheme, 100, false);
    channels_->playMusic(MusicSlot::B, kJingle, 100, false);
    frames(12);
    channels_->pauseMusic();
    const StreamedSound& a = channels_->music(MusicSlot::A)->stream();
    const StreamedSound& b = channels_->music(MusicSlot::B)->stream();
    EXPECT_EQ(a.state(), StreamState::Paused);
    EXPECT_EQ(b.state(), StreamState::Paused);
    // All 12 frames count, the filing frame included: the stream plays from the call on, unlike a
    // fade, whose steps wait for the filing.
    EXPECT_EQ(a.pausedAt(), 12 * test::kFrameAudio);
    EXPECT_EQ(b.pausedAt(), 12 * test::kFrameAudio);
    EXPECT_TRUE(channels_->musicPlaying()); // paused is not stopped
    // Time spent paused, which must not show in the position after the resume.
    frames(20);
    channels_->resumeMusic();
    settle();
    EXPECT_EQ(a.state(), StreamState::Playing);
    EXPECT_TRUE(b.isPlaying()); // the rest of the jingle is already decoded: it drains
    EXPECT_TRUE(a.loops());
    EXPECT_FALSE(b.loops());
    EXPECT_EQ(a.currentFrame(), 12 * test::kFrameAudio);
    EXPECT_EQ(b.currentFrame(), 12 * test::kFrameAudio);
    frames(10);
    EXPECT_EQ(a.currentFrame(), 22 * test::kFrameAudio);

    // Music fading out pauses with the rest.
    channels_->fadeOutMusic(MusicSlot::A, 100);
    channels_->pauseMusic();
    EXPECT_EQ(a.state(), StreamState::Paused);
    channels_->resumeMusic();
    EXPECT_EQ(a.state(), StreamState::Playing);

    // restartMusic goes back to the top.
    channels_->restartMusic(MusicSlot::B);
    settle();
    EXPECT_EQ(b.currentFrame(), 0u);
}

TEST_F(MusicTest, MusicRoomStepsThroughHeardTracks) {
    for (const int track : {0, 7, 34})
        config.musicHeard[track] = 1;
    writeNumberedWav("Room.wav", 44100);
    // These rows need a file that exists, because each step starts the track it lands on.
    for (const int track : {0, 7, 34})
        dataTables.music[track] = {"Room.wav", "", 0, 100};

    channels_->playMusic(MusicSlot::A, 34, 100, false);
    EXPECT_EQ(channels_->nextTrack(), 0); // 34 wraps to the first heard from 0
    EXPECT_EQ(channels_->music(MusicSlot::A)->track(), 0);
    EXPECT_EQ(channels_->music(MusicSlot::A)->levelPercent(), 100);
    // From 0 the search passes over tracks 1 to 6, which were not marked heard.
    EXPECT_EQ(channels_->nextTrack(), 7);
    EXPECT_EQ(channels_->previousTrack(), 0);
    EXPECT_EQ(channels_->previousTrack(), 34); // below 0 wraps to 34
    frames(1);
    // Five starts were made with no frame between them, and one task is left.
    EXPECT_EQ(tasksIn(MusicTask::kLayer), 1u); // each step stopped the one before

    channels_->playMusic(MusicSlot::A, 7, 100, false);
    // Takes the marks from 0 and 34, so the search from 7 goes all the way round and ends on 7
    // itself.
    clearHeard();
    config.musicHeard[7] = 1;
    EXPECT_EQ(channels_->nextTrack(), 7); // the only heard track is the current one

    channels_->stopMusic(MusicSlot::A); // with slot A empty: from either end
    EXPECT_EQ(channels_->nextTrack(), 7);
    channels_->stopMusic(MusicSlot::A);
    clearHeard();
    // -1 says that no track has been heard; nothing is started and slot A stays empty.
    EXPECT_EQ(channels_->previousTrack(), -1);
    EXPECT_EQ(channels_->music(MusicSlot::A), nullptr);
}

} // namespace
} // namespace tavolle
