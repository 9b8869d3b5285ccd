// The player's pictures against FFmpeg's own command-line decoding of the same file, and
// damaged movies: each is refused or played to an end, never a crash or a hang.

#include <gtest/gtest.h>

#include "platform/audio_offline.h"
#include "platform/fakes/fake_clock.h"
#include "platform/movie_player.h"
#include "support/host_files.h"
#include "support/run_command.h"
#include "support/test_movies.h"

#include <cmath>
#include <random>

namespace tavolle::platform {
namespace {

using test::kCountingHeight;
using test::kCountingWidth;

// Every picture of the textured movie, in order, as FFmpeg's tool decodes and converts it.
std::vector<std::vector<std::uint32_t>> ffmpegPictures(const std::filesystem::path& movie) {
    const auto raw = test::testMovieFolder() / "textured.bgra";
    const auto run = test::runCommand("ffmpeg -v error -y -i '" + movie.string() +
                                      "' -f rawvideo -pix_fmt bgra '" + raw.string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    const auto bytes = test::readFile(raw);
    const std::size_t pixels = std::size_t(kCountingWidth) * kCountingHeight;
    std::vector<std::vector<std::uint32_t>> pictures;
    for (std::size_t at = 0; at + pixels * 4 <= bytes.size(); at += pixels * 4) {
        std::vector<std::uint32_t> picture(pixels);
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint8_t* p = &bytes[at + 4 * i];
            picture[i] = std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
        }
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

TEST(MovieDecoding, PicturesEqualFfmpegsOwnDecoding) {
    const auto movie = test::texturedMovie();
    ASSERT_FALSE(movie.empty());
    const auto expected = ffmpegPictures(movie);
    ASSERT_EQ(expected.size(), std::size_t(test::kTexturedFrames));

    FakeClock clock;
    auto player = FfmpegMovieSystem().createPlayer(nullptr, false, clock);
    ASSERT_TRUE(player->open(MovieSource::file(movie))) << player->error();
    player->play();
    std::vector<std::uint32_t> target(expected[0].size());
    // At 30 a second, picture i is due from i * 100 / 3 ms on; look half-way through each.
    std::uint32_t now = 0;
    for (int i = 0; i < test::kTexturedFrames; ++i) {
        const std::uint32_t at = static_cast<std::uint32_t>(i * 100 / 3 + 16);
        clock.advance(at - now);
        now = at;
        player->update();
        player->draw({target.data(), kCountingWidth, kCountingHeight, kCountingWidth});
        std::size_t differing = 0;
        for (std::size_t p = 0; p < target.size(); ++p)
            differing += target[p] != expected[i][p];
        EXPECT_EQ(differing, 0u) << "picture " << i;
    }
}

// Runs a damaged movie to its end as the game would, a frame at a time, with its sound.
// Returns false when it did not end within a generous time.
bool playsToAnEnd(std::vector<std::uint8_t> bytes) {
    FakeClock clock;
    OfflineAudioOutput output;
    auto player = FfmpegMovieSystem().createPlayer(output.mixer(), false, clock);
    if (!player->open(MovieSource::memory(std::move(bytes)))) {
        EXPECT_FALSE(player->error().empty());
        return player->finished();
    }
    player->play();
    std::vector<std::uint32_t> target(320 * 240);
    for (int frame = 0; frame < 60 * 20; ++frame) { // twenty seconds for a two-second movie
        output.render(735);
        clock.advance(16);
        player->update();
        player->draw({target.data(), 320, 240, 320});
        if (player->finished()) return true;
    }
    return false;
}

TEST(MovieDecoding, DamagedMoviesAreRefusedOrPlayToAnEnd) {
    const auto movie = test::readFile(test::countingMovie());
    ASSERT_GT(movie.size(), 1000u);
    std::mt19937 random(31);
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases;
    for (const std::size_t length : {std::size_t(0), std::size_t(1), std::size_t(40),
                                     std::size_t(200), movie.size() / 3, movie.size() - 1})
        cases.push_back({"cut to " + std::to_string(length),
                         {movie.begin(), movie.begin() + static_cast<std::ptrdiff_t>(length)}});
    for (int round = 0; round < 24; ++round) {
        auto damaged = movie;
        const int flips = 1 + round % 6;
        for (int f = 0; f < flips; ++f)
            damaged[random() % damaged.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
        cases.push_back({"bytes changed, round " + std::to_string(round), std::move(damaged)});
    }
    {
        auto zeroed = movie;
        std::fill(zeroed.begin() + 300, zeroed.begin() + 3000, std::uint8_t{0});
        cases.push_back({"a stretch zeroed", std::move(zeroed)});
        std::vector<std::uint8_t> noise(20000);
        for (auto& b : noise)
            b = static_cast<std::uint8_t>(random());
        cases.push_back({"noise", std::move(noise)});
        std::vector<std::uint8_t> header(movie.begin(), movie.begin() + 600);
        header.resize(20000, 0xFF);
        cases.push_back({"a header before noise", std::move(header)});
    }
    for (auto& [name, bytes] : cases)
        EXPECT_TRUE(playsToAnEnd(std::move(bytes))) << name;
}

} // namespace
} // namespace tavolle::platform
