// Decoding and scaling one picture of a movie into the 800 x 600 back buffer: the demo game's
// opening (800 x 600, as the build made it), and busy pictures of moving detail at 800 x 600
// and at 640 x 480 scaled up. Goal: within 4 ms on one core.

#include <benchmark/benchmark.h>

#include "platform/fakes/fake_clock.h"
#include "platform/movie_player.h"
#include "resources/archive_set.h"
#include "tools/movie_enc/movie_encoder.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace tavolle;

// Times the movie player one picture at a time: each round moves a fake clock on, then updates the
// player and draws into a fixed buffer. The busy cases first encode a movie of their own into the
// temporary folder, while the demo case plays its entry in place inside the game's archive. All of
// them share one decoding loop, and only that loop is timed, not the encoding or the opening.
constexpr int kFrames = 60;

// A movie of moving colour and detail, which VP8 cannot make cheap.
std::filesystem::path makeMovie(int width, int height) {
    // The process id and the width keep parallel runs and the two busy movies from writing to the
    // same file.
    const auto path =
        std::filesystem::temp_directory_path() /
        ("tavolle-bench-" + std::to_string(::getpid()) + "-" + std::to_string(width) + ".webm");
    movie::MovieSettings settings;
    settings.width = width;
    settings.height = height;
    settings.sound = false;
    std::string error;
    auto encoder = movie::MovieEncoder::create(path, settings, error);
    if (!encoder) return {};
    std::vector<std::uint32_t> picture(std::size_t(width) * height);
    for (int i = 0; i < kFrames; ++i) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The product wraps in 32 bits and its top five are kept, so the noise is 0 to 31.
                // Blue is thus at most 180 + 31 = 211, in 16-pixel squares that swap with every
                // picture.
                const std::uint32_t noise =
                    (std::uint32_t(x * 7919 + y * 104729 + i * 31) * 2654435761u) >> 27;
                const std::uint32_t r = (x + i * 5) & 0xFF, g = (y * 2 + i * 3) & 0xFF;
                const std::uint32_t b = ((x / 16 + y / 16 + i) % 2) * 180 + noise;
                picture[std::size_t(y) * width + x] = r << 16 | g << 8 | (b & 0xFF);
            }
        if (!encoder->addPicture(picture)) return {};
    }
    return encoder->finish() ? path : std::filesystem::path{};
}

void decodeAndScale(benchmark::State& state, platform::MovieSource source, int frames) {
    // Declared before the player, so that it outlives it.
    platform::FakeClock clock;
    auto player = platform::FfmpegMovieSystem().createPlayer(nullptr, false, clock);
    if (!player->open(source)) {
        state.SkipWithError("cannot open the movie");
        return;
    }
    std::vector<std::uint32_t> target(800 * 600);
    player->play();
    int shown = 0;
    for (auto _ : state) {
        // One picture's time, so each round decodes and scales exactly one picture.
        clock.advance(shown % 3 == 2 ? 34 : 33);
        player->update();
        player->draw({target.data(), 800, 600, 800});
        benchmark::DoNotOptimize(target.data());
        // Starts over one picture short of the count, after 59 rounds for 60, so that play does
        // not run past the end. The seek is not timed.
        if (++shown == frames - 1) {
            state.PauseTiming();
            player->seek(0);
            shown = 0;
            state.ResumeTiming();
        }
    }
}

void busyMovie(benchmark::State& state, int width, int height) {
    const auto path = makeMovie(width, height);
    if (path.empty()) {
        state.SkipWithError("cannot encode the movie");
        return;
    }
    decodeAndScale(state, platform::MovieSource::file(path), kFrames);
    // The player is gone once decodeAndScale returns, even after an error, so nothing here still
    // reads the file.
    std::filesystem::remove(path);
}

void BM_MovieDemoOpening(benchmark::State& state) {
    ArchiveSet set;
    const std::string archive = std::string(TAVOLLE_BINARY_DIR) + "/game/Movie.pac";
    const ArchiveEntry* entry =
        set.addArchive(archive) ? set.findStoredEntry("Opening.webm") : nullptr;
    if (!entry) {
        state.SkipWithError("the demo game's Movie.pac holds no Opening.webm");
        return;
    }
    decodeAndScale(state, platform::MovieSource::file(entry->path, entry->offset, entry->size),
                   300);
}
void BM_MovieBusy800x600(benchmark::State& state) {
    busyMovie(state, 800, 600);
}
void BM_MovieBusy640x480ScaledUp(benchmark::State& state) {
    busyMovie(state, 640, 480);
}
BENCHMARK(BM_MovieDemoOpening)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovieBusy800x600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovieBusy640x480ScaledUp)->Unit(benchmark::kMillisecond);

} // namespace
