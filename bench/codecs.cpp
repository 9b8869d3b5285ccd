// Throughput of the codecs on 1 MB of typical game data: a 32-bit picture, script text, and
// the demo game's own bitmaps (its backgrounds and standing pictures one after another, as
// the build made them). The reference decoders run beside the fast ones, and zlib as the
// outside peer.

#include "resources/archive_set.h"
#include "resources/codec_reference.h"
#include "resources/huffman_codec.h"
#include "resources/lzss_codec.h"
#include "resources/zlib_codec.h"
#include "tests/resources/codec_data.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace {

using tavolle::test::Sample;
using Bytes = std::vector<std::uint8_t>;
// 1 << 20 is 1048576 bytes. Inputs, output buffers and the byte counts in the reports all use this
// one size, so they have to change together.
constexpr std::size_t kSize = 1 << 20;

// The bitmaps of the demo game's archives, one after another, the first 1 MB (repeated if
// they are fewer).
Bytes demoBitmaps() {
    namespace fs = std::filesystem;
    Bytes all;
    const fs::path game = fs::path(TAVOLLE_BINARY_DIR) / "game";
    const fs::path previous = fs::current_path();
    if (fs::exists(game)) {
        // The archives are opened by bare names, which resolve against the working directory. That
        // directory belongs to the whole process, so the old one is put back after the loop.
        fs::current_path(game);
        for (const char* archive : {"Bg.pac", "Stand.pac", "Visual.pac", "System.pac"}) {
            // A fresh set for each archive keeps entries() to that archive alone, so the bitmaps
            // follow the order of the list above. An archive that can't be added is passed over.
            tavolle::ArchiveSet set;
            if (!set.addArchive(archive)) continue;
            for (const tavolle::ArchiveEntry& entry : set.entries()) {
                if (!tavolle::foldedName(entry.name).ends_with(".bmp")) continue;
                if (auto bytes = set.decodeEntry(entry))
                    all.insert(all.end(), bytes->begin(), bytes->end());
                if (all.size() >= kSize) break;
            }
        }
        fs::current_path(previous);
    }
    // Zeros stand in when nothing was decoded, which also keeps the modulo below from dividing by
    // zero. The demo bitmap figures then describe blank data, not pictures.
    if (all.empty()) {
        std::fprintf(stderr, "bench_codecs: no demo game at %s; build demo_game\n", game.c_str());
        all.assign(kSize, 0);
    }
    Bytes out(kSize);
    // With 400000 bytes collected, out[400000] takes all[0] again and the last byte, out[1048575],
    // takes all[248575]. With more than kSize collected, the index never wraps and the tail is
    // dropped.
    for (std::size_t i = 0; i < kSize; ++i)
        out[i] = all[i % all.size()];
    return out;
}

// The order matters: benchmark arguments 0, 1 and 2 are cast straight to these values.
enum class Input { Picture, Text, DemoBitmaps };

// The first call builds all three samples, whichever kind is asked for. Callers fetch their input
// before the timed loop, so this cost stays out of the results, and the returned references stay
// valid for later runs.
const Bytes& input(Input kind) {
    static const Bytes picture = tavolle::test::sample(Sample::Picture, kSize);
    static const Bytes script = tavolle::test::sample(Sample::Text, kSize);
    static const Bytes bitmaps = demoBitmaps();
    return kind == Input::Picture ? picture : kind == Input::Text ? script : bitmaps;
}

// The cast isn't checked; input() would treat any value other than 0 or 1 as the demo bitmaps.
Input sampleOf(const benchmark::State& state) {
    return Input(state.range(0));
}

template <class Encode, class Decode>
void decodeBench(benchmark::State& state, Encode encode, Decode decode) {
    // Encoding happens once, before the timed loop, so only decoding is measured.
    const Bytes coded = encode(input(sampleOf(state)));
    Bytes out(kSize);
    for (auto _ : state) {
        decode(out, coded);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts decoded bytes, not coded ones, so codecs with different ratios can be compared
    // directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
    // Coded size over original size, so smaller is better: 262144 coded bytes give 0.25.
    state.counters["ratio"] = static_cast<double>(coded.size()) / kSize;
}

template <class Encode> void encodeBench(benchmark::State& state, Encode encode) {
    const Bytes& data = input(sampleOf(state));
    // The timing includes creating and freeing the returned vector on each pass, unlike
    // decodeBench, which reuses one buffer.
    for (auto _ : state)
        benchmark::DoNotOptimize(encode(data));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

Bytes huffmanEncode(const Bytes& in) {
    return tavolle::HuffmanCodec::encode(in);
}
Bytes lzssEncode(const Bytes& in) {
    return tavolle::LzssEncoder::encode(in);
}
Bytes zlibEncode(const Bytes& in) {
    return tavolle::ZlibEncoder::encode(in);
}

void HuffmanDecode(benchmark::State& s) {
    decodeBench(s, huffmanEncode,
                [](Bytes& o, const Bytes& c) { tavolle::HuffmanCodec::decode(o, c); });
}
// Short outputs, where building the look-up tables weighs most: the first `range(0)` bytes of
// the demo game's bitmaps.
void HuffmanDecodeShort(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const Bytes& all = input(Input::DemoBitmaps);
    // first(size) needs size to be at most kSize; the largest registered argument is 262144.
    const Bytes coded = tavolle::HuffmanCodec::encode(std::span(all).first(size));
    Bytes out(size);
    for (auto _ : state) {
        tavolle::HuffmanCodec::decode(out, coded);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
// Decodes the same coded bytes as HuffmanDecode, so any difference in speed comes from the
// decoder.
void HuffmanDecodeReference(benchmark::State& s) {
    decodeBench(s, huffmanEncode,
                [](Bytes& o, const Bytes& c) { tavolle::reference::huffmanDecode(o, c); });
}
void HuffmanEncode(benchmark::State& s) {
    encodeBench(s, huffmanEncode);
}
void LzssDecode(benchmark::State& s) {
    decodeBench(s, lzssEncode,
                [](Bytes& o, const Bytes& c) { tavolle::LzssDecoder::decode(o, c); });
}
void LzssDecodeReference(benchmark::State& s) {
    decodeBench(s, lzssEncode,
                [](Bytes& o, const Bytes& c) { tavolle::reference::lzssDecode(o, c); });
}
void LzssEncode(benchmark::State& s) {
    encodeBench(s, lzssEncode);
}
// zlib is timed for decoding only; zlibEncode just prepares the input.
void ZlibDecode(benchmark::State& s) {
    decodeBench(s, zlibEncode,
                [](Bytes& o, const Bytes& c) { tavolle::ZlibDecoder::decode(o, c); });
}

// Argument 0: the picture, 1: the script, 2: the demo game's bitmaps.
BENCHMARK(HuffmanDecode)->Arg(0)->Arg(1)->Arg(2);
// These arguments are byte counts, 4096 to 262144, not sample numbers.
BENCHMARK(HuffmanDecodeShort)->Arg(4 << 10)->Arg(16 << 10)->Arg(64 << 10)->Arg(256 << 10);
BENCHMARK(HuffmanDecodeReference)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(HuffmanEncode)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(LzssDecode)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(LzssDecodeReference)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(LzssEncode)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(ZlibDecode)->Arg(0)->Arg(1)->Arg(2);

} // namespace
