// The movie player on FFmpeg: pictures on time by the sound's clock (or the game's, silent),
// in step with the sound, the end of the stream, positions, volume, scaling into the target,
// and movies read from a stretch of a file.

#include <gtest/gtest.h>

#include "platform/audio_offline.h"
#include "platform/fakes/fake_clock.h"
#include "platform/movie_player.h"
#include "support/host_files.h"
#include "support/test_movies.h"

#include <cstdlib>
#include <fstream>

namespace tavolle::platform {
namespace {

using test::countingLevel;
using test::countingMovie;
using test::kCountingFps;
using test::kCountingFrames;
using test::kCountingHeight;
using test::kCountingWidth;

// A player with its clock, optionally its sound output, and a target of the movie's size.
struct Rig {
    explicit Rig(bool sound, int width = kCountingWidth, int height = kCountingHeight,
                 bool globalFocus = false)
        : output(sound ? std::make_unique<OfflineAudioOutput>() : nullptr),
          player(FfmpegMovieSystem().createPlayer(sound ? output->mixer() : nullptr, globalFocus,
                                                  clock)),
          width(width), height(height), pixels(std::size_t(width) * height, 0xDEADBEEF) {}

    bool open(const std::filesystem::path& path) { return player->open(MovieSource::file(path)); }
    // Lets `samples` frames of time pass (played by the output, or on the clock), then updates
    // and draws like a game frame; returns the sound that played.
    std::vector<std::int16_t> step(std::size_t samples) {
        std::vector<std::int16_t> sound;
        if (output) sound = output->render(samples);
        const std::uint64_t total = played + samples;
        clock.advance(static_cast<std::uint32_t>(total * 1000 / 44100 - played * 1000 / 44100));
        played = total;
        player->update();
        draw();
        return sound;
    }
    void draw() { player->draw({pixels.data(), width, height, width}); }
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    // The grey level in the middle of the target.
    int level() const { return at(width / 2, height / 2) & 0xFF; }

    FakeClock clock;
    std::unique_ptr<OfflineAudioOutput> output;
    std::unique_ptr<MoviePlayer> player;
    int width, height;
    std::vector<std::uint32_t> pixels;
    std::uint64_t played = 0;
};

int peak(const std::vector<std::int16_t>& sound) {
    int most = 0;
    for (const std::int16_t s : sound)
        most = std::max(most, std::abs(int(s)));
    return most;
}

constexpr std::size_t kSamplesPerPicture = 44100 / kCountingFps;

TEST(MoviePicture, FitsTheTargetWithItsAspectKept) {
    struct Case {
        int movieW, movieH, targetW, targetH;
        PictureBox box;
    };
    const Case cases[] = {
        {160, 120, 800, 600, {0, 0, 800, 600}},   // the same aspect: the whole target
        {1280, 720, 800, 600, {0, 75, 800, 450}}, // wider: bars above and below
        {600, 800, 800, 600, {175, 0, 450, 600}}, // taller: bars at the sides
        {800, 600, 800, 600, {0, 0, 800, 600}},   {0, 600, 800, 600, {}}, {800, 600, 0, 600, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitPicture(c.movieW, c.movieH, c.targetW, c.targetH), c.box)
            << c.movieW << "x" << c.movieH << " in " << c.targetW << "x" << c.targetH;
}

TEST(MoviePosition, MillisecondsBecomeHundredsOfNanosecondsIn64Bits) {
    static_assert(movieUnitsForMs(300000) == 3'000'000'000LL); // beyond 32 bits
    EXPECT_EQ(movieUnitsForMs(1), 10000);
    EXPECT_EQ(movieUnitsForMs(0), 0);
}

TEST(MoviePlayer, SilentMovieShowsEachPictureAtItsTimeOnTheGameClock) {
    Rig rig(false);
    ASSERT_TRUE(rig.open(countingMovie(false))) << rig.player->error();
    rig.player->play();
    rig.draw();
    EXPECT_NEAR(rig.level(), countingLevel(0), 3);
    // Times in sample frames of 44,100 a second, and the picture due then.
    const std::pair<std::size_t, int> moments[] = {{4410, 3},   {22050, 15}, {44100, 30},
                                                   {55125, 37}, {66150, 45}, {86000, 58}};
    std::size_t now = 0;
    for (const auto& [at, picture] : moments) {
        rig.step(at - now);
        now = at;
        EXPECT_NEAR(rig.level(), countingLevel(picture), 3) << "at sample " << at;
        EXPECT_FALSE(rig.player->finished()) << "at sample " << at;
    }
}

// The tone starts and stops with the white pictures; the picture must turn white and grey
// again within one picture's time of the sound.
TEST(MoviePlayer, PictureAndSoundStayInStep) {
    Rig rig(true);
    ASSERT_TRUE(rig.open(countingMovie())) << rig.player->error();
    rig.player->play();
    constexpr std::size_t kStep = 256;
    std::optional<std::size_t> toneOn, toneOff, whiteOn, whiteOff;
    for (std::size_t at = 0; at < 44100 * 2 && !rig.player->finished(); at += kStep) {
        const auto sound = rig.step(kStep);
        const bool tone = peak(sound) > 8000, white = rig.level() > 250;
        if (tone && !toneOn) toneOn = at;
        if (!tone && toneOn && !toneOff) toneOff = at;
        if (white && !whiteOn) whiteOn = at;
        if (!white && whiteOn && !whiteOff) whiteOff = at;
    }
    ASSERT_TRUE(toneOn && toneOff && whiteOn && whiteOff);
    EXPECT_NEAR(double(*toneOn), 44100.0, kSamplesPerPicture); // the tone is where it was put
    EXPECT_NEAR(double(*whiteOn), double(*toneOn), kSamplesPerPicture);
    EXPECT_NEAR(double(*whiteOff), double(*toneOff), kSamplesPerPicture);
}

TEST(MoviePlayer, EndsAtTheEndOfTheStream) {
    for (const bool sound : {false, true}) {
        SCOPED_TRACE(sound ? "with sound" : "silent");
        Rig rig(sound);
        ASSERT_TRUE(rig.open(countingMovie(sound))) << rig.player->error();
        EXPECT_FALSE(rig.player->finished());
        rig.player->play();
        std::size_t played = 0;
        while (!rig.player->finished() && played < 44100 * 5) {
            rig.step(256);
            played += 256;
        }
        // Two seconds of movie; the last picture stays its own length.
        EXPECT_GE(played, 44100 * 2 - kSamplesPerPicture);
        EXPECT_LE(played, 44100 * 2 + 2 * kSamplesPerPicture);
        EXPECT_TRUE(rig.player->error().empty()) << rig.player->error();
    }
}

TEST(MoviePlayer, StartsAtTheGivenPosition) {
    Rig rig(true);
    ASSERT_TRUE(rig.open(countingMovie())) << rig.player->error();
    rig.player->seek(movieUnitsForMs(1000));
    rig.player->play();
    const auto sound = rig.step(kSamplesPerPicture);
    EXPECT_GT(rig.level(), 250);  // picture 30, the first white one
    EXPECT_GT(peak(sound), 8000); // and the tone from the start
    // Back to the beginning while playing.
    rig.player->seek(0);
    rig.step(256);
    EXPECT_NEAR(rig.level(), countingLevel(0), 3);
}

TEST(MoviePlayer, APositionBeyondTheEndFinishesAtOnce) {
    for (const bool sound : {false, true}) {
        SCOPED_TRACE(sound ? "with sound" : "silent");
        Rig rig(sound);
        ASSERT_TRUE(rig.open(countingMovie(sound)));
        rig.player->seek(movieUnitsForMs(300000));
        rig.player->play();
        rig.step(256);
        EXPECT_TRUE(rig.player->finished());
    }
}

TEST(MoviePlayer, VolumeIsClampedToSilentAndFull) {
    const std::pair<std::int32_t, double> volumes[] = {
        {0, 1.0}, {500, 1.0}, {-602, 0.5}, {-10000, 0.0}, {-20000, 0.0}};
    std::optional<int> full;
    for (const auto& [volume, share] : volumes) {
        Rig rig(true);
        ASSERT_TRUE(rig.open(countingMovie()));
        rig.player->seek(movieUnitsForMs(1100));
        rig.player->setVolume(volume);
        rig.player->play();
        const int loudest = peak(rig.step(4096));
        if (!full) full = loudest;
        EXPECT_NEAR(loudest, *full * share, *full * 0.02 + 1) << "volume " << volume;
    }
}

TEST(MoviePlayer, KeepsItsSoundWhileTheGameIsInactiveOnlyWhenAskedTo) {
    for (const bool globalFocus : {false, true}) {
        Rig rig(true, kCountingWidth, kCountingHeight, globalFocus);
        ASSERT_TRUE(rig.open(countingMovie()));
        rig.player->seek(movieUnitsForMs(1100));
        rig.output->mixer()->setApplicationActive(false);
        rig.player->play();
        EXPECT_EQ(peak(rig.step(4096)) > 8000, globalFocus) << globalFocus;
    }
}

// A game that stops updating the player (a long load, a stuck frame) hears what was decoded
// ahead, then silence: never the last second of sound again and again.
TEST(MoviePlayer, SoundRunsDryIntoSilenceWhenNotFed) {
    Rig rig(true);
    ASSERT_TRUE(rig.open(countingMovie()));
    rig.player->seek(movieUnitsForMs(1000)); // the tone, for half a second
    rig.player->play();
    rig.step(4410);
    const auto stalled = rig.output->render(44100 * 3); // three seconds without an update
    const auto after = std::vector<std::int16_t>(stalled.begin() + 2 * 44100, stalled.end());
    EXPECT_GT(peak({stalled.begin(), stalled.begin() + 2 * 4410}), 8000);
    EXPECT_EQ(peak(after), 0);
}

TEST(MoviePlayer, DrawsScaledBetweenBlackBars) {
    // 320 x 120 is twice as wide as the movie: it takes the middle 160 columns.
    Rig rig(false, 320, 120);
    ASSERT_TRUE(rig.open(countingMovie(false)));
    rig.player->seek(movieUnitsForMs(1000));
    rig.player->play();
    rig.draw();
    EXPECT_EQ(rig.at(0, 60), 0u);
    EXPECT_EQ(rig.at(79, 60), 0u);
    EXPECT_GT(rig.at(81, 60) & 0xFF, 250u);
    EXPECT_GT(rig.at(238, 60) & 0xFF, 250u);
    EXPECT_EQ(rig.at(241, 60), 0u);
    EXPECT_EQ(rig.at(319, 60), 0u);
    EXPECT_EQ(rig.at(160, 60) >> 24, 0u); // the game's pixels carry no alpha

    Rig large(false, 800, 600);
    ASSERT_TRUE(large.open(countingMovie(false)));
    large.player->seek(movieUnitsForMs(1000));
    large.player->play();
    large.draw();
    EXPECT_GT(large.at(0, 0) & 0xFF, 250u);
    EXPECT_GT(large.at(799, 599) & 0xFF, 250u);
}

TEST(MoviePlayer, DrawsBlackBeforeThereIsAPicture) {
    Rig rig(false);
    ASSERT_TRUE(rig.open(countingMovie(false)));
    rig.draw();
    EXPECT_EQ(rig.at(0, 0), 0u);
    EXPECT_EQ(rig.at(80, 60), 0u);
}

// A stored archive entry is a stretch inside the archive file: only its bytes are read.
TEST(MoviePlayer, ReadsAStretchOfAFile) {
    const auto movie = test::readFile(countingMovie(false));
    ASSERT_FALSE(movie.empty());
    std::vector<std::uint8_t> archive(1000, 0x55);
    archive.insert(archive.end(), movie.begin(), movie.end());
    archive.insert(archive.end(), 700, 0xAA);
    const auto path = test::testMovieFolder() / "inside.pac";
    ASSERT_TRUE(test::writeFile(path, archive));

    Rig rig(false);
    ASSERT_TRUE(rig.player->open(MovieSource::file(path, 1000, movie.size())))
        << rig.player->error();
    rig.player->play();
    rig.step(44100);
    EXPECT_GT(rig.level(), 250);

    Rig memory(false);
    ASSERT_TRUE(memory.player->open(MovieSource::memory(movie)));

    const MovieSource wrong[] = {
        MovieSource::file(path, 1001, movie.size()),   // not where the movie starts
        MovieSource::file(path, 1000, archive.size()), // beyond the file's end
        MovieSource::file(path, archive.size() + 1),
        MovieSource::file(test::testMovieFolder() / "missing.webm"),
        MovieSource::memory({}),
    };
    for (const MovieSource& source : wrong) {
        Rig failing(false);
        EXPECT_FALSE(failing.player->open(source)) << source.path << " at " << source.offset;
        EXPECT_FALSE(failing.player->error().empty());
        EXPECT_TRUE(failing.player->finished());
        failing.player->play(); // does nothing, and nothing breaks
        failing.step(256);
    }
}

} // namespace
} // namespace tavolle::platform
