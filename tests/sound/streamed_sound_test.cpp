#include "support/sound_objects.h"

#include "sound/streamed_sound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tavolle {
namespace {

using Frame = std::optional<std::uint32_t>;

class StreamedSoundTest : public test::SoundObjects {};

// The frame heard at output frame i of a track of `length` frames that loops to
// `loopStart` (or plays once when loopStart is nullopt), started at `start`.
Frame trackFrame(std::size_t i, std::uint32_t length, std::optional<std::uint32_t> loopStart,
                 std::uint32_t start = 0) {
    const std::size_t at = start + i;
    if (at < length) return static_cast<std::uint32_t>(at);
    if (!loopStart) return std::nullopt;
    return static_cast<std::uint32_t>(*loopStart + (at - length) % (length - *loopStart));
}

TEST_F(StreamedSoundTest, LoopedTrackGoesOnSeamlesslyFromItsLoopPoint) {
    struct Case {
        const char* what;
        std::uint32_t length, loopStart;
    };
    const Case cases[] = {
        {"loop longer than a half", 110250, 30000},
        {"loop section shorter than a half, repeated within it", 57330, 50000},
        {"whole track looped", 20000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "Track" + std::to_string(c.length) + ".wav";
        writeNumberedWav(name, c.length);
        StreamedSound music;
        ASSERT_TRUE(music.open(set_, name));
        EXPECT_EQ(music.state(), StreamState::Stopped);
        music.playFromLoop(c.loopStart, 0);
        EXPECT_EQ(music.state(), StreamState::Playing);
        EXPECT_TRUE(music.isLooping()); // the buffer always loops
        const auto out = render(6 * 44100);
        EXPECT_EQ(
            firstMismatch(out, [&](std::size_t i) { return trackFrame(i, c.length, c.loopStart); }),
            -1);
        EXPECT_EQ(music.state(), StreamState::Playing);
        music.stop();
        EXPECT_EQ(music.state(), StreamState::Stopped);
        EXPECT_FALSE(music.isPlaying());
    }
}

TEST_F(StreamedSoundTest, OnceThroughTrackDrainsIntoSilence) {
    writeNumberedWav("Once.wav", 66150);
    StreamedSound music;
    ASSERT_TRUE(music.open(set_, "Once.wav"));
    music.play(0);
    const auto out = render(5 * 44100);
    EXPECT_EQ(firstMismatch(out, [](std::size_t i) { return trackFrame(i, 66150, std::nullopt); }),
              -1);
    // The buffer still plays (silence) until the track is stopped.
    EXPECT_EQ(music.state(), StreamState::Draining);
    EXPECT_TRUE(music.isPlaying());
    music.stop();
    EXPECT_EQ(music.state(), StreamState::Stopped);
}

TEST_F(StreamedSoundTest, StartsBeyondTheEnd) {
    writeNumberedWav("Short.wav", 30000);
    StreamedSound music;
    ASSERT_TRUE(music.open(set_, "Short.wav"));

    music.play(30000); // play past the end: nothing
    EXPECT_EQ(music.state(), StreamState::Stopped);
    EXPECT_FALSE(music.isPlaying());

    music.playFromLoop(10000, 40000); // starts at the loop point instead
    EXPECT_EQ(music.state(), StreamState::Playing);
    auto out = render(2 * 44100);
    EXPECT_EQ(firstMismatch(out, [](std::size_t i) { return trackFrame(i, 30000, 10000, 10000); }),
              -1);

    music.playFromLoop(30000, 0); // a loop point beyond the data: plays once
    out = render(2 * 44100);
    EXPECT_EQ(firstMismatch(out, [](std::size_t i) { return trackFrame(i, 30000, std::nullopt); }),
              -1);
    EXPECT_EQ(music.state(), StreamState::Draining);

    music.stop();
    music.playFromLoop(30000, 30000); // both beyond: nothing
    EXPECT_EQ(music.state(), StreamState::Stopped);
}

TEST_F(StreamedSoundTest, PauseRemembersTheAudibleFrame) {
    writeNumberedWav("Long.wav", 200000);
    StreamedSound music;
    ASSERT_TRUE(music.open(set_, "Long.wav"));
    music.pause(); // stopped: nothing changes
    EXPECT_EQ(music.state(), StreamState::Stopped);
    EXPECT_EQ(music.pausedAt(), 0u);

    music.playFromLoop(1000, 0);
    render(50000);
    EXPECT_EQ(music.currentFrame(), 50000u);
    // Three seconds decoded, two of them ahead of the ear; then the time since the last
    // refill, up to a second.
    EXPECT_EQ(music.playPositionMs(), 1000u);
    clock_.advance(400);
    EXPECT_EQ(music.playPositionMs(), 1400u);
    clock_.advance(5000);
    EXPECT_EQ(music.playPositionMs(), 2000u);
    music.pause();
    EXPECT_EQ(music.state(), StreamState::Paused);
    EXPECT_EQ(music.pausedAt(), 50000u);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(music.playPositionMs(), 0u);
    for (std::int16_t s : render(1000))
        ASSERT_EQ(s, 0);
    music.pause();
    EXPECT_EQ(music.state(), StreamState::Paused);

    // Resuming as the music channel does: from the saved frame.
    music.playFromLoop(music.loopStart(), music.pausedAt());
    auto out = render(44100);
    EXPECT_EQ(firstMismatch(out, [](std::size_t i) { return trackFrame(i, 200000, 1000, 50000); }),
              -1);

    // Past a loop the decoder has gone back to the loop point while the ear is still in
    // the last lap, and then the ear follows.
    render(200000 - 94100 - 20000);
    EXPECT_EQ(music.currentFrame(), 180000u);
    render(25000);
    EXPECT_EQ(music.currentFrame(), 1000u + 5000);

    // The virtual resume restarts from the top.
    music.resume();
    out = render(1000);
    EXPECT_EQ(firstMismatch(out, [](std::size_t i) { return trackFrame(i, 200000, 1000); }), -1);
}

TEST_F(StreamedSoundTest, PlayPositionCountsInBytesPerHundredthOfASecond) {
    // Started 61 s in, the first refill decodes one second: 62 s decoded, the ear two behind.
    // Byte rates that are no multiple of 100 lose their remainder per hundredth.
    struct Case {
        platform::PcmFormat format;
        std::uint32_t ms;
    };
    const Case cases[] = {
        {{2, 44100, 16}, 60000},
        {{1, 11025, 8}, 60140},
        {{1, 22050, 8}, 60140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.sampleRate);
        const std::string name = "Rate" + std::to_string(c.format.sampleRate) + ".wav";
        const std::vector<std::uint8_t> pcm(std::size_t{63} * c.format.bytesPerSecond());
        ASSERT_TRUE(writeFile(name, wavFile(c.format, pcm)));
        addFile(name);
        StreamedSound music;
        ASSERT_TRUE(music.open(set_, name));
        music.play(61 * c.format.sampleRate);
        EXPECT_EQ(music.playPositionMs(), c.ms);
    }
}

TEST_F(StreamedSoundTest, StopWhileTheLastDataIsRefilledStaysStopped) {
    // A track that ends inside the refill the first notification asks for; decoding Ogg Vorbis
    // takes long enough for a stop from the game to land in the middle of it.
    run("sox -n -r 44100 -c 2 -b 16 src.wav synth 1.9 sine 440 && oggenc -Q -o End.ogg src.wav");
    addFile("End.ogg");
    for (int attempt = 0; attempt < 40; ++attempt) {
        StreamedSound music;
        ASSERT_TRUE(music.open(set_, "End.ogg"));
        music.play(0);
        std::atomic<bool> rendering = false;
        std::thread audio([&] {
            rendering = true;
            render(platform::OfflineAudioOutput::kStepFrames);
        });
        while (!rendering)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::microseconds(50 * attempt));
        music.stop();
        audio.join();
        ASSERT_EQ(music.state(), StreamState::Stopped) << "attempt " << attempt;
        EXPECT_FALSE(music.isPlaying());
    }
}

TEST_F(StreamedSoundTest, OggTrackLoopsOnTheSamplesOfItsLoopPoint) {
    run("sox -n -r 44100 -c 2 -b 16 src.wav synth 1.5 sine 300-900 && oggenc -Q -o Theme.ogg "
        "src.wav");
    addFile("Theme.ogg");
    const auto reference = soxDecode("Theme.ogg");
    const std::size_t frames = reference.size() / 4;
    const std::uint32_t loopStart = 20000;

    StreamedSound music;
    ASSERT_TRUE(music.open(set_, "Theme.ogg"));
    EXPECT_EQ(music.totalBytes(), reference.size());
    music.playFromLoop(loopStart, 0);
    const auto out = render(4 * 44100);
    for (std::size_t i = 0; i < out.size() / 2; ++i) {
        const std::size_t frame = *trackFrame(i, static_cast<std::uint32_t>(frames), loopStart);
        ASSERT_EQ(out[2 * i], platform::loadI16(&reference[4 * frame])) << "output frame " << i;
        ASSERT_EQ(out[2 * i + 1], platform::loadI16(&reference[4 * frame + 2]))
            << "output frame " << i;
    }
}

TEST_F(StreamedSoundTest, StreamsRefuseMsAdpcm) {
    run("sox -n -r 22050 -c 1 -e ms-adpcm Adpcm.wav synth 0.5 sine 440");
    addFile("Adpcm.wav");
    StreamedSound music;
    EXPECT_FALSE(music.open(set_, "Adpcm.wav"));
    Sound effect;
    EXPECT_TRUE(effect.load(set_, "Adpcm.wav"));
}

} // namespace
} // namespace tavolle
