// Each transition's cost for one frame half way through, at 800 x 600, beside the cost of one
// full-frame copy (the least a frame of a transition can cost).
//
//   bench_transitions [--benchmark_filter=<regex>]

#include <filesystem>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "graphics/animation_cache.h"
#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "platform/files.h"
#include "resources/archive_set.h"
#include "transitions/transitions.h"

namespace tavolle {
namespace {

// A long transition: its middle frame is drawn over and over.
constexpr int kHundredths = 10000;

// The screen with a random picture, and the curtain's picture and a random fade filter in a
// scratch folder that the transitions read through their host.
struct Screen {
    Surface surface{kScreenWidth, kScreenHeight, false};
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "tavolle-bench-transitions";
    ArchiveSet pictures;
    AnimationCache cache;
    PlainTransitionHost host;

    Screen() {
        std::mt19937 rng(7);
        for (Pixel& p : surface.pixels())
            p = Pixel(rng()) & 0x00FFFFFF;
        currentTarget = &surface;

        std::filesystem::create_directories(folder);
        const std::string curtain = (folder / "CurtainFade.bmp").string();
        const std::string filter = (folder / "FadeFilter01.fil").string();
        Surface tile(20, 20, false);
        tile.Fill(nullptr, 0x404040);
        ready = SaveAsBitmap(tile, curtain);
        std::vector<std::uint8_t> map(std::size_t(kScreenWidth) * kScreenHeight);
        for (std::uint8_t& m : map)
            m = static_cast<std::uint8_t>(rng());
        ready = ready && platform::writeFileAtomicHost(filter, map) && pictures.addFile(curtain) &&
                pictures.addFile(filter);
        surfaceCache = &cache.surfaces();
        host.pictures = &pictures;
        transitionHost = &host;
    }
    ~Screen() { std::filesystem::remove_all(folder); }

    bool ready = false; // the curtain and the filter are written and in the set
};

Screen& screen() {
    static Screen s;
    return s;
}

void FullFrameCopy(benchmark::State& state) {
    Surface picture(kScreenWidth, kScreenHeight, false);
    for (auto _ : state) {
        picture.BlitAll(screen().surface, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FullFrameCopy)->Unit(benchmark::kMicrosecond);

template <class T, class Record> void Run(benchmark::State& state, Record record) {
    if (!screen().ready) {
        state.SkipWithError("the transition pictures could not be written");
        return;
    }
    T transition;
    transition.Create(paramOf(&record));
    for (auto _ : state) {
        transition.level = transition.duration / 2;
        transition.Draw();
        benchmark::ClobberMemory();
    }
    transition.Kill(); // no longer the current transition
    transition.Destroy();
}

template <class T, class Record> void Register(const char* name, Record record) {
    benchmark::RegisterBenchmark(name, [record](benchmark::State& state) {
        Run<T>(state, record);
    })->Unit(benchmark::kMicrosecond);
}

const bool registered = [] {
    Register<FadeTransition>("fade", FadeRecord{.kind = 0, .duration = kHundredths});
    Register<FadeTransition>("mosaic fade", FadeRecord{.kind = 4, .duration = kHundredths});
    Register<FadeTransition>("zoomed fade",
                             FadeRecord{.kind = 2, .duration = kHundredths, .zoom = 200});
    Register<FadeTransition>("brightness",
                             FadeRecord{.kind = 8, .duration = kHundredths, .brightness = 180});
    Register<CurtainTransition>("curtain", CurtainRecord{0, kHundredths, false});
    Register<ZoomCrossfade>("cross-fade", ZoomCrossfadeRecord{400, 300, kHundredths, 100, false});
    Register<ZoomCrossfade>("zoom cross-fade",
                            ZoomCrossfadeRecord{400, 300, kHundredths, 200, false});
    Register<SlideTransition>("slide", SlideRecord{1, 0, kHundredths, false});
    Register<PushTransition>("push", PushRecord{0, kHundredths, false});
    Register<FilterFade>("filtered fade", FilterFadeRecord{0, 0, kHundredths, false});
    Register<FilterCrossfade>("filtered cross-fade", FilterCrossfadeRecord{0, kHundredths, false});
    Register<RippleTransition>("ripple", RippleRecord{0, kHundredths, false});
    return true;
}();

} // namespace
} // namespace tavolle
