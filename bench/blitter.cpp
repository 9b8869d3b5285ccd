// Million pixels per second of every blend mode over a full 800 x 600 frame, on the reference
// path and each vectorised path, beside pixman's OVER and ADD and a memcpy of one frame on the
// same buffers. Prints the ratios at the end.
//
//   bench_blitter [--benchmark_filter=<regex>] [--benchmark_min_time=<seconds>]
//                 [--benchmark_repetitions=<n>] (the summary takes the best repetition)

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include "graphics/blit_internal.h"
#include "graphics/pixel_math.h"
#include "graphics/surface.h"

namespace tavolle {
namespace {

using blit::BlitPath;

constexpr int Width = 800, Height = 600;
constexpr double FramePixels = double(Width) * Height;
constexpr int Level = 128;
constexpr Pixel Colour = 0x00C8C0C0;

// The same source and destination for every benchmark: random colours with random alpha
// (as a sprite with a mask carries), a colour-keyed copy with a quarter of empty pixels,
// a smaller source for the stretched copies, and a sprite that is mostly empty or opaque.
struct Buffers {
    Surface source{Width, Height, false};
    Surface keyedSource{Width, Height, true};
    Surface sprite{Width, Height, false};
    Surface pixmanSprite{Width, Height, false}; // the same sprite, premultiplied, 255 opaque
    Surface smallSource{640, 480, false};
    Surface smallKeyed{640, 480, true};
    Surface dest{Width, Height, false};
    Surface alphaDest{Width, Height, false};

    Buffers() {
        std::mt19937 rng(42);
        auto fill = [&rng](Surface& s, bool holes) {
            for (Pixel& p : s.pixels())
                p = holes && rng() % 4 == 0 ? 0 : Pixel(rng());
        };
        fill(source, false);
        fill(keyedSource, true);
        fill(smallSource, false);
        fill(smallKeyed, true);
        fill(dest, false);
        // A round sprite: empty outside, opaque inside, with a soft edge 8 pixels wide.
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const int dx = x - Width / 2, dy = y - Height / 2;
                const int r2 = dx * dx + dy * dy;
                const Pixel colour = Pixel(rng()) & 0x00FFFFFF;
                sprite.at(x, y) = r2 < 250 * 250   ? colour | 0x01000000 * (colour == 0)
                                  : r2 < 258 * 258 ? colour | Pixel(rng() % 255 + 1) << 24
                                                   : 0;
                const Pixel p = sprite.at(x, y), a = p >> 24;
                const Pixel coverage = p == 0 ? 0 : a == 0 ? 255 : a;
                pixmanSprite.at(x, y) = coverage << 24 | pixel::scale(p, int(coverage));
            }
        fill(alphaDest, false);
        alphaDest.SetHasAlpha();
    }
};

Buffers& buffers() {
    static Buffers b;
    return b;
}

const char* pathName(BlitPath path) {
    return path == BlitPath::Reference ? "reference" : path == BlitPath::Sse2 ? "sse2" : "avx2";
}

// The modes whose parameter is a colour rather than a level.
bool takesColour(int mode) {
    return mode == ModeSolid || mode == ModeTintHalf || mode == ModeMultiply ||
           mode == ModeMultiplySoft || mode == ModeMonoTint;
}

int paramOf(int mode) {
    return takesColour(mode) ? int(Colour) : Level;
}

struct ModeCase {
    std::string name;
    std::function<void()> draw;
};

std::vector<ModeCase> modeCases() {
    Buffers& b = buffers();
    const Rect frame{0, 0, Width, Height};
    const Rect small{0, 0, 640, 480};
    std::vector<ModeCase> cases;
    auto add = [&cases](std::string name, std::function<void()> draw) {
        cases.push_back({std::move(name), std::move(draw)});
    };
    const struct {
        const char* name;
        int mode;
    } copyModes[] = {{"Copy", ModeCopy},         {"Solid", ModeSolid},
                     {"Grey", ModeGrey},         {"TintHalf", ModeTintHalf},
                     {"Dither", ModeDither},     {"Darken", ModeDarken},
                     {"Lighten", ModeLighten},   {"Half", ModeHalf},
                     {"Opacity", ModeOpacity},   {"Add", ModeAdd},
                     {"HalfAdd", ModeHalfAdd},   {"Subtract", ModeSubtract},
                     {"Multiply", ModeMultiply}, {"MultiplySoft", ModeMultiplySoft},
                     {"MonoTint", ModeMonoTint}, {"Invert", ModeInvert},
                     {"Blur", ModeBlur}};
    for (const auto& m : copyModes) {
        const int mode = m.mode;
        const int param = paramOf(mode);
        add(std::string("Blit/") + m.name,
            [&b, mode, param] { b.source.BlitAll(b.dest, 0, 0, mode, param); });
        if (mode != ModeBlur)
            add(std::string("Blit/") + m.name + "/keyed",
                [&b, mode, param] { b.keyedSource.BlitAll(b.dest, 0, 0, mode, param); });
        if (mode != ModeBlur && mode != ModeInvert) {
            add(std::string("StretchBlit/") + m.name, [&b, mode, param, frame, small] {
                b.smallSource.StretchBlit(b.dest, frame, small, mode, param);
            });
            add(std::string("StretchBlit/") + m.name + "/keyed", [&b, mode, param, frame, small] {
                b.smallKeyed.StretchBlit(b.dest, frame, small, mode, param);
            });
        }
    }
    add("Blit/Add/full", [&b] { b.source.BlitAll(b.dest, 0, 0, ModeAdd, 256); });
    add("Blit/Copy/mirror",
        [&b] { b.source.BlitAll(b.dest, 0, 0, ModeCopy | FlagMirror | FlagFlip); });
    add("Blit/Mosaic", [&b] { b.source.BlitAll(b.dest, 0, 0, ModeDarken | FlagMosaic, 200); });

    const struct {
        const char* name;
        int mode;
        bool stretched;
    } alphaModes[] = {{"0", 0, true},        {"1", 1, true},        {"16", 16, true},
                      {"32", 32, true},      {"128", 128, true},    {"1024", 1024, false},
                      {"2048", 2048, false}, {"4096", 4096, false}, {"Shadow", ModeShadow, true},
                      {"2", 2, true},        {"4", 4, true},        {"8", 8, true},
                      {"64", 64, true},      {"256", 256, true},    {"512", 512, true}};
    for (const auto& m : alphaModes) {
        const int mode = m.mode;
        const int param = paramOf(mode);
        add(std::string("AlphaBlit/") + m.name,
            [&b, mode, param] { b.source.AlphaBlitAll(b.dest, 0, 0, mode, param); });
        if (m.stretched)
            add(std::string("AlphaStretchBlit/") + m.name, [&b, mode, param, frame, small] {
                b.smallSource.AlphaStretchBlit(b.dest, frame, small, mode, param);
            });
    }
    add("AlphaBlit/0/sprite", [&b] { b.sprite.AlphaBlitAll(b.dest, 0, 0, ModeCopy); });
    add("AlphaBlit/128/sprite", [&b] { b.sprite.AlphaBlitAll(b.dest, 0, 0, ModeOpacity, Level); });
    add("AlphaBlit/0/destAlpha", [&b] { b.source.AlphaBlitAll(b.alphaDest, 0, 0, ModeCopy); });

    const int thresholdModes[] = {16, 32, 128, 0, 1, 2, 4, 8, 64, 256, 512};
    for (int mode : thresholdModes) {
        const int param = paramOf(mode);
        add("ThresholdBlit/" + std::to_string(mode),
            [&b, mode, param] { b.source.ThresholdBlitAll(b.dest, 0, 0, mode, param); });
    }

    const int fillModes[] = {0, 8, 64, 128, 256, 8192};
    for (int mode : fillModes)
        add("FillRect/" + std::to_string(mode),
            [&b, mode] { b.dest.FillRect(0, 0, Width, Height, Colour, mode, Level); });
    return cases;
}

void registerModes() {
    for (const ModeCase& c : modeCases()) {
        for (BlitPath path : {BlitPath::Reference, BlitPath::Sse2, BlitPath::Avx2}) {
            if (!blit::blitPathSupported(path)) continue;
            benchmark::RegisterBenchmark((c.name + "/" + pathName(path)).c_str(),
                                         [draw = c.draw, path](benchmark::State& state) {
                                             blit::setBlitPath(path);
                                             for (auto _ : state) {
                                                 draw();
                                                 benchmark::ClobberMemory();
                                             }
                                             state.SetItemsProcessed(state.iterations() * Width *
                                                                     Height);
                                             blit::setBlitPath(blit::defaultBlitPath());
                                         })
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

// pixman on the same buffers: the sprite with alpha over an opaque frame, and a saturating add.
void pixmanComposite(benchmark::State& state, pixman_op_t op, bool sprite) {
    Buffers& b = buffers();
    Surface& source = sprite ? b.pixmanSprite : b.source;
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, Width, Height, source.pixels().data(), Width * 4);
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, Width, Height, b.dest.pixels().data(), Width * 4);
    for (auto _ : state) {
        pixman_image_composite32(op, src, nullptr, dst, 0, 0, 0, 0, 0, 0, Width, Height);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Width * Height);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

void frameMemcpy(benchmark::State& state) {
    Buffers& b = buffers();
    for (auto _ : state) {
        std::memcpy(b.dest.pixels().data(), b.source.pixels().data(),
                    b.source.pixels().size_bytes());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Width * Height);
}

// Collects the time per frame of every run for the summary; with repetitions, the best one,
// which is the least disturbed by whatever else the machine runs.
class Collector : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> microseconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const double us =
                run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMicrosecond ? 1.0 : 1e-3);
            auto [it, fresh] = microseconds.emplace(run.run_name.str(), us);
            if (!fresh) it->second = std::min(it->second, us);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

double mpixPerSecond(double us) {
    return FramePixels / us;
}

void printSummary(const std::map<std::string, double>& us) {
    auto find = [&us](const std::string& name) {
        auto it = us.find(name);
        return it == us.end() ? 0.0 : it->second;
    };
    const char* fast = pathName(blit::fastestBlitPath());
    std::printf("\nMillion pixels per second, full %d x %d frame\n", Width, Height);
    std::printf("%-30s %10s %10s %10s %9s\n", "mode", "reference", "sse2", "avx2", "fastest/ref");
    std::set<std::string> modes;
    for (const auto& [name, time] : us) {
        const auto slash = name.rfind('/');
        const std::string path = name.substr(slash + 1);
        if (path == "reference" || path == "sse2" || path == "avx2")
            modes.insert(name.substr(0, slash));
    }
    for (const std::string& mode : modes) {
        const double ref = find(mode + "/reference"), sse2 = find(mode + "/sse2"),
                     avx2 = find(mode + "/avx2"), best = find(mode + "/" + fast);
        auto rate = [](double t) { return t > 0 ? mpixPerSecond(t) : 0.0; };
        std::printf("%-30s %10.0f %10.0f %10.0f %8.1fx\n", mode.c_str(), rate(ref), rate(sse2),
                    rate(avx2), best > 0 && ref > 0 ? ref / best : 0.0);
    }

    const double over = find("pixman/OVER"), add = find("pixman/ADD"), copy = find("memcpy/frame");
    const double overSprite = find("pixman/OVER/sprite");
    const double alpha = find(std::string("AlphaBlit/0/") + fast);
    const double alphaSprite = find(std::string("AlphaBlit/0/sprite/") + fast);
    const double ourAdd = find(std::string("Blit/Add/") + fast);
    const double ourAddFull = find(std::string("Blit/Add/full/") + fast);
    const double ourCopy = find(std::string("Blit/Copy/") + fast);
    std::printf("\nPeers (Mpix/s): pixman OVER %.0f, pixman ADD %.0f, memcpy of a frame %.0f\n",
                over > 0 ? mpixPerSecond(over) : 0.0, add > 0 ? mpixPerSecond(add) : 0.0,
                copy > 0 ? mpixPerSecond(copy) : 0.0);
    if (alpha > 0 && over > 0)
        std::printf("AlphaBlit mode 0 (%s) vs pixman OVER: %.2fx the speed (goal: at least 1)\n",
                    fast, over / alpha);
    if (alphaSprite > 0 && overSprite > 0)
        std::printf("AlphaBlit mode 0 (%s) vs pixman OVER, round sprite: %.2fx the speed\n", fast,
                    overSprite / alphaSprite);
    if (ourAdd > 0 && add > 0)
        std::printf("ModeAdd at level %d (%s) vs pixman ADD: %.2fx the speed\n", Level, fast,
                    add / ourAdd);
    if (ourAddFull > 0 && add > 0)
        std::printf("ModeAdd at level 256 (%s) vs pixman ADD: %.2fx the speed\n", fast,
                    add / ourAddFull);
    if (ourCopy > 0 && copy > 0)
        std::printf("Blit ModeCopy (%s) vs memcpy: %.2fx the time (goal: at most 1.5)\n", fast,
                    ourCopy / copy);
}

} // namespace
} // namespace tavolle

int main(int argc, char** argv) {
    using namespace tavolle;
    registerModes();
    benchmark::RegisterBenchmark("pixman/OVER", pixmanComposite, PIXMAN_OP_OVER, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("pixman/OVER/sprite", pixmanComposite, PIXMAN_OP_OVER, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("pixman/ADD", pixmanComposite, PIXMAN_OP_ADD, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("memcpy/frame", frameMemcpy)->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    printSummary(collector.microseconds);
    return 0;
}
