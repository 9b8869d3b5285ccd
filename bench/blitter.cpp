// Million pixels per second of every blend mode over a full 800 x 600 frame, on the reference
// path and each vectorised path, beside pixman's OVER and ADD and a memcpy of one frame on the
// same buffers. Prints the ratios at the end.
//
//   bench_blitter [--benchmark_filter=<regex>] [--benchmark_min_time=<seconds>]
//                 [--benchmark_repetitions=<n>] (the summary takes the best repetition)
//
// The alpha copy (mode 0) by content, Mpix/s, best of 5 repetitions of processor time, pinned
// to one core (taskset) of a 15-core 2.0 GHz Xeon with AVX-512 that other programs shared; pixman
// itself moved by up to 1.5 times between runs. "cold" blits a working set of 96 MiB, beyond the
// last-level cache. A second run of the same build, minutes later, gave sse2/pixman 0.88-1.90x,
// avx2/pixman 1.33-2.46x and avx2/plain 1.02-3.58x: on that machine the runs differ more than
// the SSE2 rows and pixman do.
//
//   content            sse2   avx2  plainAvx2  pixman  sse2/pixman  avx2/pixman  avx2/plain
//   random              524   1173       1002     652        0.80x        1.80x       1.17x
//   random/cold         802   1001        669     534        1.50x        1.88x       1.50x
//   mix                 598   1160        997     447        1.34x        2.59x       1.16x
//   mix/cold            515    918        670     443        1.16x        2.07x       1.37x
//   disc               1405   2408        920    1251        1.12x        1.93x       2.62x
//   disc/cold          1050   1175        703     800        1.31x        1.47x       1.67x
//   smallSprites       1013   1508        922     737        1.37x        2.05x       1.64x
//   smallSprites/cold   838   1007        712     581        1.44x        1.73x       1.41x
//   stand              1783   2591        830    1222        1.46x        2.12x       3.12x
//   stand/cold         1125   1138        661     726        1.55x        1.57x       1.72x
//
// From memory, against memcpy of one frame (513 us): the copy 1.05 times its time, the alpha
// copy of random alpha 0.93 times (it skips nothing there but streams ahead with prefetches).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include "graphics/blit_internal.h"
#include "graphics/pixel_math.h"
#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "resources/archive_set.h"

#ifdef TAVOLLE_BENCH_PLAIN_AVX2
#include "bench/peers/plain_alpha_blit.h"
#endif

namespace tavolle {
namespace {

using blit::BlitPath;
namespace fs = std::filesystem;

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

// Every benchmark in microseconds, with the best repetition as an aggregate of its own ("min"),
// so that the summary has it when only aggregates are reported.
benchmark::internal::Benchmark* measured(benchmark::internal::Benchmark* b) {
    return b->Unit(benchmark::kMicrosecond)
        ->ComputeStatistics("min", [](const std::vector<double>& v) {
            return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
        });
}

void registerModes() {
    for (const ModeCase& c : modeCases()) {
        for (BlitPath path : {BlitPath::Reference, BlitPath::Sse2, BlitPath::Avx2}) {
            if (!blit::blitPathSupported(path)) continue;
            measured(benchmark::RegisterBenchmark((c.name + "/" + pathName(path)).c_str(),
                                                  [draw = c.draw, path](benchmark::State& state) {
                                                      blit::setBlitPath(path);
                                                      for (auto _ : state) {
                                                          draw();
                                                          benchmark::ClobberMemory();
                                                      }
                                                      state.SetItemsProcessed(state.iterations() *
                                                                              Width * Height);
                                                      blit::setBlitPath(blit::defaultBlitPath());
                                                  }));
        }
    }
}

// pixman on the same buffers: the sprite with alpha over an opaque frame, and a saturating add.
void pixmanComposite(benchmark::State& state, pixman_op_t op, bool sprite) {
    Buffers& b = buffers();
    Surface& source = sprite ? b.pixmanSprite : b.source;
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, Width, Height, source.pixels().data(), Width * 4);
    // OVER onto an opaque frame; ADD onto a8r8g8b8, pixman's fast path for it (on x8r8g8b8
    // it takes its slow general path, which would flatter us).
    const pixman_format_code_t destFormat = op == PIXMAN_OP_ADD ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8;
    pixman_image_t* dst =
        pixman_image_create_bits(destFormat, Width, Height, b.dest.pixels().data(), Width * 4);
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

// --- the alpha blit by content, against its peers -------------------------------------------
// The per-pixel-alpha copy (mode 0) on sprites of different make, each beside pixman's OVER of
// the same picture premultiplied, and beside the plain loop of the formula built for AVX2, hot
// (one source and destination, in the cache) and cold (a working set of many frames, so that
// every pixel comes from memory).

constexpr std::size_t ColdBytes = 96u << 20; // well beyond the last-level cache

// A sprite: our pixels (alpha 0 opaque, 1..255 weight a/256, pixel 0 empty) and pixman's
// premultiplied a8r8g8b8 of the same picture.
struct Content {
    std::string name;
    Surface ours;
    Surface theirs;
};

Pixel premultiplied(Pixel p) {
    const Pixel a = p >> 24;
    const Pixel coverage = p == 0 ? 0 : a == 0 ? 255 : a;
    return coverage << 24 | pixel::scale(p, int(coverage));
}

Content makeContent(std::string name, int width, int height,
                    const std::function<Pixel(int, int)>& at) {
    Content c{std::move(name), Surface(width, height, false), Surface(width, height, false)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            c.ours.at(x, y) = at(x, y);
            c.theirs.at(x, y) = premultiplied(c.ours.at(x, y));
        }
    c.ours.SetHasAlpha();
    return c;
}

// A colour that is never the empty pixel.
Pixel colourOf(std::mt19937& rng) {
    const Pixel c = Pixel(rng()) & 0x00FFFFFF;
    return c == 0 ? 1 : c;
}

// The mask weight of a coverage 0..1: 0 (opaque) when full, else at least 1.
Pixel alphaOf(float coverage) {
    if (coverage >= 1.f) return 0;
    return Pixel(std::clamp(int(coverage * 256.f + 0.5f), 1, 255)) << 24;
}

// The first standing picture of the demo game with its mask, or none.
std::optional<Content> demoStandingPicture() {
    const fs::path game = fs::path(TAVOLLE_BINARY_DIR) / "game";
    if (!fs::exists(game / "Stand.pac")) return std::nullopt;
    // Game paths are relative to the game's folder.
    struct InFolder {
        fs::path previous = fs::current_path();
        explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
        ~InFolder() { fs::current_path(previous); }
    } inGame(game);
    ArchiveSet stand;
    if (!stand.addArchive("Stand.pac")) return std::nullopt;
    for (const ArchiveEntry& entry : stand.entries()) {
        const std::string suffix = "-msk.fil";
        if (entry.name.size() <= suffix.size() ||
            foldedName(entry.name).substr(entry.name.size() - suffix.size()) != suffix)
            continue;
        const std::string body =
            entry.name.substr(0, entry.name.size() - suffix.size()) + "_BODY.bmp";
        Surface picture;
        if (!Load(picture, stand, body, false) ||
            !LoadMask(picture, stand, entry.name, false, false, false))
            continue;
        return makeContent("stand", picture.width(), picture.height(),
                           [&picture](int x, int y) { return picture.at(x, y); });
    }
    return std::nullopt;
}

std::vector<Content>& contents() {
    static std::vector<Content> all = [] {
        std::vector<Content> c;
        std::mt19937 rng(7);
        c.push_back(
            makeContent("random", Width, Height, [&rng](int, int) { return Pixel(rng()); }));
        // 40 % empty, 40 % opaque, 20 % partial, pixel by pixel: no run to skip.
        c.push_back(makeContent("mix", Width, Height, [&rng](int, int) {
            const unsigned kind = rng() % 10;
            return kind < 4   ? 0
                   : kind < 8 ? colourOf(rng)
                              : colourOf(rng) | Pixel(rng() % 255 + 1) << 24;
        }));
        c.push_back(makeContent("disc", Width, Height,
                                [&b = buffers()](int x, int y) { return b.sprite.at(x, y); }));
        // 300 small anti-aliased discs, as particles or glyphs are: mostly empty, short runs.
        {
            struct Disc {
                float x, y, r;
                Pixel colour;
            };
            std::vector<Disc> discs;
            for (int gy = 0; gy < Height / 40; ++gy)
                for (int gx = 0; gx < Width / 40; ++gx)
                    discs.push_back({gx * 40 + 20.f + float(rng() % 9) - 4,
                                     gy * 40 + 20.f + float(rng() % 9) - 4, 6.f + float(rng() % 11),
                                     colourOf(rng)});
            c.push_back(makeContent("smallSprites", Width, Height, [&discs](int x, int y) {
                const Disc& d = discs[std::size_t(y / 40) * (Width / 40) + std::size_t(x / 40)];
                const float dx = float(x) + 0.5f - d.x, dy = float(y) + 0.5f - d.y;
                const float coverage =
                    std::clamp(d.r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
                return coverage <= 0.f ? Pixel(0) : d.colour | alphaOf(coverage);
            }));
        }
        if (auto stand = demoStandingPicture())
            c.push_back(std::move(*stand));
        else
            std::fprintf(stderr,
                         "bench_blitter: no demo standing picture in %s/game; build demo_game\n",
                         TAVOLLE_BINARY_DIR);
        return c;
    }();
    return all;
}

// Copies of a picture: one (hot) or as many as fill the cold working set with their
// destinations.
struct WorkingSet {
    std::vector<Surface> sources, dests;
    std::vector<pixman_image_t*> pixmanSources, pixmanDests;
    WorkingSet(const Surface& source, bool cold) {
        const std::size_t frameBytes = source.pixels().size_bytes();
        const std::size_t count = cold ? std::max<std::size_t>(2, ColdBytes / (2 * frameBytes)) : 1;
        std::mt19937 rng(11);
        for (std::size_t i = 0; i < count; ++i) {
            sources.emplace_back(source.width(), source.height(), false);
            std::copy(source.pixels().begin(), source.pixels().end(),
                      sources.back().pixels().begin());
            if (source.hasAlpha()) sources.back().SetHasAlpha();
            dests.emplace_back(source.width(), source.height(), false);
            for (Pixel& p : dests.back().pixels())
                p = Pixel(rng()) & 0x00FFFFFF;
        }
    }
    void makePixmanImages() {
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const int w = sources[i].width(), h = sources[i].height();
            pixmanSources.push_back(
                pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, sources[i].pixels().data(), w * 4));
            pixmanDests.push_back(
                pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, dests[i].pixels().data(), w * 4));
        }
    }
    ~WorkingSet() {
        for (pixman_image_t* image : pixmanSources)
            pixman_image_unref(image);
        for (pixman_image_t* image : pixmanDests)
            pixman_image_unref(image);
    }
    WorkingSet(const WorkingSet&) = delete;
    WorkingSet& operator=(const WorkingSet&) = delete;
};

enum class Peer { Sse2, Avx2, Plain, Pixman };
const char* peerName(Peer peer) {
    return peer == Peer::Sse2    ? "sse2"
           : peer == Peer::Avx2  ? "avx2"
           : peer == Peer::Plain ? "plainAvx2"
                                 : "pixman";
}

bool peerAvailable(Peer peer) {
    switch (peer) {
    case Peer::Sse2:
        return blit::blitPathSupported(BlitPath::Sse2);
    case Peer::Avx2:
        return blit::blitPathSupported(BlitPath::Avx2);
    case Peer::Plain:
#ifdef TAVOLLE_BENCH_PLAIN_AVX2
        return blit::blitPathSupported(BlitPath::Avx2);
#else
        return false;
#endif
    case Peer::Pixman:
        return true;
    }
    return false;
}

void alphaBlitOnce(Peer peer, WorkingSet& set, std::size_t i) {
    Surface& src = set.sources[i];
    Surface& dst = set.dests[i];
    switch (peer) {
    case Peer::Sse2:
    case Peer::Avx2:
        src.AlphaBlitAll(dst, 0, 0, ModeCopy);
        break;
    case Peer::Plain:
#ifdef TAVOLLE_BENCH_PLAIN_AVX2
        bench::plainAlphaBlitAvx2(dst.pixels().data(), src.pixels().data(), src.width(),
                                  src.height(), src.width());
#endif
        break;
    case Peer::Pixman:
        pixman_image_composite32(PIXMAN_OP_OVER, set.pixmanSources[i], nullptr, set.pixmanDests[i],
                                 0, 0, 0, 0, 0, 0, src.width(), src.height());
        break;
    }
}

void registerContents() {
    for (const Content& content : contents()) {
        for (bool cold : {false, true})
            for (Peer peer : {Peer::Sse2, Peer::Avx2, Peer::Plain, Peer::Pixman}) {
                if (!peerAvailable(peer)) continue;
                const std::string name =
                    "Content/" + content.name + "/" + peerName(peer) + (cold ? "/cold" : "");
                measured(benchmark::RegisterBenchmark(name.c_str(), [&content, cold, peer](
                                                                        benchmark::State& state) {
                    WorkingSet set(peer == Peer::Pixman ? content.theirs : content.ours, cold);
                    if (peer == Peer::Pixman) set.makePixmanImages();
                    blit::setBlitPath(peer == Peer::Sse2 ? BlitPath::Sse2 : BlitPath::Avx2);
                    std::size_t i = 0;
                    for (auto _ : state) {
                        alphaBlitOnce(peer, set, i);
                        benchmark::ClobberMemory();
                        i = i + 1 == set.sources.size() ? 0 : i + 1;
                    }
                    blit::setBlitPath(blit::defaultBlitPath());
                    state.SetItemsProcessed(state.iterations() * content.ours.width() *
                                            content.ours.height());
                    state.counters["pixels"] = double(content.ours.width()) * content.ours.height();
                }));
            }
    }
    // The plain copy and memcpy of one frame from memory, the bounds of what the blitter can do.
    for (bool cold : {false, true}) {
        const std::string suffix = cold ? "/cold" : "";
        measured(benchmark::RegisterBenchmark(
            ("Frame/memcpy" + suffix).c_str(), [cold](benchmark::State& state) {
                WorkingSet set(buffers().source, cold);
                std::size_t i = 0;
                for (auto _ : state) {
                    std::memcpy(set.dests[i].pixels().data(), set.sources[i].pixels().data(),
                                set.sources[i].pixels().size_bytes());
                    benchmark::ClobberMemory();
                    i = i + 1 == set.sources.size() ? 0 : i + 1;
                }
                state.SetItemsProcessed(state.iterations() * Width * Height);
            }));
        measured(benchmark::RegisterBenchmark(
            ("Frame/copy" + suffix).c_str(), [cold](benchmark::State& state) {
                WorkingSet set(buffers().source, cold);
                std::size_t i = 0;
                for (auto _ : state) {
                    set.sources[i].BlitAll(set.dests[i], 0, 0, ModeCopy);
                    benchmark::ClobberMemory();
                    i = i + 1 == set.sources.size() ? 0 : i + 1;
                }
                state.SetItemsProcessed(state.iterations() * Width * Height);
            }));
    }
}

// The plain loop must compute what the blitter computes, or the comparison means nothing.
void checkPlainLoop() {
#ifdef TAVOLLE_BENCH_PLAIN_AVX2
    if (!peerAvailable(Peer::Plain)) return;
    for (const Content& content : contents()) {
        WorkingSet ours(content.ours, false), plain(content.ours, false);
        blit::setBlitPath(BlitPath::Reference);
        alphaBlitOnce(Peer::Sse2, ours, 0);
        blit::setBlitPath(blit::defaultBlitPath());
        alphaBlitOnce(Peer::Plain, plain, 0);
        if (!std::equal(ours.dests[0].pixels().begin(), ours.dests[0].pixels().end(),
                        plain.dests[0].pixels().begin()))
            std::fprintf(stderr, "bench_blitter: the plain loop differs from the reference on %s\n",
                         content.name.c_str());
    }
#endif
}

// Collects the time per frame of every run for the summary; with repetitions, the best one
// (the "min" aggregate when only aggregates are reported), which is the least disturbed by
// whatever else the machine runs.
class Collector : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> microseconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "min") continue;
            // Processor time: on a shared machine the wall-clock time also counts the turns
            // other programs take on the same core.
            const double us =
                run.GetAdjustedCPUTime() * (run.time_unit == benchmark::kMicrosecond ? 1.0 : 1e-3);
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
        if (name.starts_with("Content/")) continue; // a table of its own below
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

    // The alpha blit by content: speed relative to pixman's OVER and to the plain AVX2 loop.
    std::printf("\nAlphaBlit mode 0 by content, Mpix/s, and speed ratios (goals: sse2/pixman >= 1, "
                "avx2/pixman >= 1.5, avx2/plain >= 1)\n");
    std::printf("%-20s %8s %8s %9s %8s %12s %12s %11s\n", "content", "sse2", "avx2", "plainAvx2",
                "pixman", "sse2/pixman", "avx2/pixman", "avx2/plain");
    for (const Content& content : contents())
        for (const std::string suffix : {"", "/cold"}) {
            const std::string base = "Content/" + content.name + "/";
            const double pixels = double(content.ours.width()) * content.ours.height();
            const double sse2 = find(base + "sse2" + suffix), avx2 = find(base + "avx2" + suffix),
                         plain = find(base + "plainAvx2" + suffix),
                         pixman = find(base + "pixman" + suffix);
            auto rate = [pixels](double t) { return t > 0 ? pixels / t : 0.0; };
            auto ratio = [](double theirs, double ours) {
                return theirs > 0 && ours > 0 ? theirs / ours : 0.0;
            };
            std::printf("%-20s %8.0f %8.0f %9.0f %8.0f %11.2fx %11.2fx %10.2fx\n",
                        (content.name + suffix).c_str(), rate(sse2), rate(avx2), rate(plain),
                        rate(pixman), ratio(pixman, sse2), ratio(pixman, avx2), ratio(plain, avx2));
        }
    const double memcpyCold = find("Frame/memcpy/cold"), copyCold = find("Frame/copy/cold");
    const double alphaCold = find(std::string("Content/random/") + fast + "/cold");
    if (memcpyCold > 0) {
        std::printf(
            "\nFrom memory: memcpy of a frame %.0f us; ModeCopy %.2fx its time (goal: at most "
            "1.1); AlphaBlit mode 0 (%s, random alpha) %.2fx (goal: at most 1.6)\n",
            memcpyCold, copyCold / memcpyCold, fast, alphaCold / memcpyCold);
    }
}

} // namespace
} // namespace tavolle

int main(int argc, char** argv) {
    using namespace tavolle;
    registerModes();
    checkPlainLoop();
    registerContents();
    measured(benchmark::RegisterBenchmark("pixman/OVER", pixmanComposite, PIXMAN_OP_OVER, false));
    measured(
        benchmark::RegisterBenchmark("pixman/OVER/sprite", pixmanComposite, PIXMAN_OP_OVER, true));
    measured(benchmark::RegisterBenchmark("pixman/ADD", pixmanComposite, PIXMAN_OP_ADD, false));
    measured(benchmark::RegisterBenchmark("memcpy/frame", frameMemcpy));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    printSummary(collector.microseconds);
    return 0;
}
