// The demo game is made at every build, within a budget of 30 seconds on one core: what its
// parts cost — a scene, a standing figure, a piece of music, its Ogg Vorbis encoding.

#include "tools/demo_gen/figure.h"
#include "tools/demo_gen/music.h"
#include "tools/demo_gen/ogg_writer.h"
#include "tools/demo_gen/picture_files.h"
#include "tools/demo_gen/scenery.h"

#include <benchmark/benchmark.h>

namespace tavolle::demo {
namespace {

// A night sky over a town by the river, as the backgrounds are painted.
void BM_PaintNightScene(benchmark::State& state) {
    for (auto _ : state) {
        Canvas canvas(800, 600);
        fill(canvas, *roundBox({0, 0, 800, 600}, 0),
             Paint::linear({0, 0}, {0, 600}, {{0, rgb(0x0B1230)}, {1, rgb(0x3A3C6A)}}));
        Stars stars;
        stars.scatter = {{0, 0, 800, 380}, 160, 21, 0.5f, 1.6f, rgb(0xFFFFFF)};
        paintStars(canvas, stars);
        Skyline town;
        town.base = 470;
        town.windows = rgb(0xFFD890);
        paintSkyline(canvas, town);
        Grain grain{{0, 0, 800, 600}, rgb(0), 60, 0.1f, 1, 3};
        paintGrain(canvas, grain);
        benchmark::DoNotOptimize(encodePicture(canvas, Edge::Opaque).bitmap.data());
    }
}
BENCHMARK(BM_PaintNightScene)->Unit(benchmark::kMillisecond);

// A standing picture's body, 560 pixels tall.
void BM_PaintFigure(benchmark::State& state) {
    const FigureStyle style;
    for (auto _ : state) {
        Canvas canvas(320, 560);
        paintFigure(canvas, style, Expression::Smile, {160, 560}, 556);
        benchmark::DoNotOptimize(canvas.pixels().data());
    }
}
BENCHMARK(BM_PaintFigure)->Unit(benchmark::kMillisecond);

// Twelve bars of four parts, about 30 seconds of music, and its encoding.
Piece twelveBars() {
    Piece piece;
    piece.tempo = 96;
    piece.chords = {"D", "D", "Bm", "G", "A", "D", "Bm", "Em7", "A", "D", "G", "A"};
    piece.parts = {{Voice::Pad, Pattern::Held, 0.16f, 0, 4, {}},
                   {Voice::Keys, Pattern::Arpeggio, 0.16f, 0, 4, {}},
                   {Voice::Bass, Pattern::Bass, 0.3f, 0, 3, {}},
                   {Voice::Bell, Pattern::Strum, 0.1f, 0, 5, {}}};
    return piece;
}

void BM_RenderPiece(benchmark::State& state) {
    const Piece piece = twelveBars();
    std::vector<std::string> problems;
    for (auto _ : state)
        benchmark::DoNotOptimize(renderPiece(piece, 1, problems).samples.data());
}
BENCHMARK(BM_RenderPiece)->Unit(benchmark::kMillisecond);

void BM_EncodePiece(benchmark::State& state) {
    std::vector<std::string> problems;
    const Piece piece = twelveBars();
    const Track track = renderPiece(piece, 1, problems);
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeOgg(track.samples, 2, piece.rate, 0.25f).data());
}
BENCHMARK(BM_EncodePiece)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavolle::demo
