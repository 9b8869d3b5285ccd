// One frame of the day change's water at 800 x 600: the grid's update, the drawing of the
// picture under it (rippling and fading out), and both together, beside one full-frame copy.
// Goal: a whole frame within 2 ms on one core.
//
//   bench_day_change [--benchmark_filter=<regex>]

#include <memory>
#include <random>

#include <benchmark/benchmark.h>

#include "graphics/screen_size.h"
#include "graphics/surface.h"
#include "screens/day/ripple_grid.h"

namespace tavolle {
namespace {

// A random picture and water stirred by many drops, some of them piled on each other.
struct Water {
    Surface background{kScreenWidth, kScreenHeight, false};
    Surface screen{kScreenWidth, kScreenHeight, false};
    std::unique_ptr<RippleGrid> grid = std::make_unique<RippleGrid>();

    Water() {
        std::mt19937 rng(7);
        for (Pixel& p : background.pixels())
            p = Pixel(rng()) & 0x00FFFFFF;
        for (int i = 0; i < 60; ++i) {
            grid->Drop(int(rng() % RippleGrid::kColumns), int(rng() % RippleGrid::kRows));
            if (i % 8 == 0) grid->Update();
        }
    }
};

void BM_RippleUpdate(benchmark::State& state) {
    Water water;
    for (auto _ : state) {
        water.grid->Update();
        benchmark::DoNotOptimize(water.grid->height(100, 75));
    }
}
BENCHMARK(BM_RippleUpdate);

void BM_RippleDraw(benchmark::State& state) {
    Water water;
    for (auto _ : state) {
        DrawRipple(water.background, water.screen, *water.grid);
        benchmark::DoNotOptimize(water.screen.pixels().data());
    }
}
BENCHMARK(BM_RippleDraw);

void BM_RippleFadingDraw(benchmark::State& state) {
    Water water;
    for (auto _ : state) {
        DrawFadingRipple(water.background, water.screen, *water.grid, 128);
        benchmark::DoNotOptimize(water.screen.pixels().data());
    }
}
BENCHMARK(BM_RippleFadingDraw);

// The interlude's whole frame while it ripples.
void BM_RippleFrame(benchmark::State& state) {
    Water water;
    int n = 0;
    for (auto _ : state) {
        if (++n % 32 == 0) water.grid->Drop(100, 75);
        water.grid->Update();
        DrawRipple(water.background, water.screen, *water.grid);
        benchmark::DoNotOptimize(water.screen.pixels().data());
    }
}
BENCHMARK(BM_RippleFrame);

void BM_FullFrameCopy(benchmark::State& state) {
    Water water;
    for (auto _ : state) {
        water.background.BlitAll(water.screen, 0, 0);
        benchmark::DoNotOptimize(water.screen.pixels().data());
    }
}
BENCHMARK(BM_FullFrameCopy);

} // namespace
} // namespace tavolle
