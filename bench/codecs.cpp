// Throughput of the codecs on 1 MB of typical game data: a 32-bit picture and script text.
// The reference decoders run beside the fast ones, and zlib as the outside peer.

#include "resources/codec_reference.h"
#include "resources/huffman_codec.h"
#include "resources/lzss_codec.h"
#include "resources/zlib_codec.h"
#include "tests/resources/codec_data.h"

#include <benchmark/benchmark.h>

namespace {

using tavolle::test::Sample;
using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kSize = 1 << 20;

const Bytes& input(Sample kind) {
    static const Bytes picture = tavolle::test::sample(Sample::Picture, kSize);
    static const Bytes script = tavolle::test::sample(Sample::Text, kSize);
    return kind == Sample::Picture ? picture : script;
}

Sample sampleOf(const benchmark::State& state) {
    return state.range(0) ? Sample::Text : Sample::Picture;
}

template <class Encode, class Decode>
void decodeBench(benchmark::State& state, Encode encode, Decode decode) {
    const Bytes coded = encode(input(sampleOf(state)));
    Bytes out(kSize);
    for (auto _ : state) {
        decode(out, coded);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
    state.counters["ratio"] = static_cast<double>(coded.size()) / kSize;
}

template <class Encode> void encodeBench(benchmark::State& state, Encode encode) {
    const Bytes& data = input(sampleOf(state));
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
void ZlibDecode(benchmark::State& s) {
    decodeBench(s, zlibEncode,
                [](Bytes& o, const Bytes& c) { tavolle::ZlibDecoder::decode(o, c); });
}

// Argument 0: the picture, 1: the script.
BENCHMARK(HuffmanDecode)->Arg(0)->Arg(1);
BENCHMARK(HuffmanDecodeReference)->Arg(0)->Arg(1);
BENCHMARK(HuffmanEncode)->Arg(0)->Arg(1);
BENCHMARK(LzssDecode)->Arg(0)->Arg(1);
BENCHMARK(LzssDecodeReference)->Arg(0)->Arg(1);
BENCHMARK(LzssEncode)->Arg(0)->Arg(1);
BENCHMARK(ZlibDecode)->Arg(0)->Arg(1);

} // namespace
