/*
 * Finds a decoder by letting candidates try the stream in a fixed order, and drains a decoder into
 * memory in steps. openDecoder hands back a decoder that is already open and keeps reading from
 * the caller's stream, so the stream must outlive its use.
 */
#include "sound/decoder_probe.h"

#include "resources/file_stream.h"
#include "sound/adpcm_decoder.h"
#include "sound/ogg_decoder.h"
#include "sound/wav_decoder.h"

#include <algorithm>
#include <span>

namespace tavolle {

namespace {

using Factory = std::unique_ptr<AudioDecoder> (*)();
template <class Decoder> std::unique_ptr<AudioDecoder> make() {
    return std::make_unique<Decoder>();
}

constexpr Factory kStaticOrder[] = {make<WavDecoder>, make<OggDecoder>, make<AdpcmDecoder>};
constexpr Factory kStreamedOrder[] = {make<WavDecoder>, make<OggDecoder>};

} // namespace

std::unique_ptr<AudioDecoder> openDecoder(FileStream& stream, SoundUse use) {
    const std::span<const Factory> order =
        use == SoundUse::Static ? std::span<const Factory>(kStaticOrder) : kStreamedOrder;
    const auto start = static_cast<std::int64_t>(stream.tell());
    for (const Factory factory : order) {
        auto decoder = factory();
        if (decoder->open(stream)) return decoder;
        // The failed decoder goes before the rewind, so its cleanup cannot disturb the position
        // the next one starts from.
        decoder.reset();
        stream.seek(start, FileStream::Origin::Start);
    }
    return nullptr;
}

std::vector<std::uint8_t> decodeAll(AudioDecoder& decoder) {
    constexpr std::size_t kStep = std::size_t{1} << 20;
    const std::size_t length = decoder.decodedLength();
    std::vector<std::uint8_t> pcm;
    pcm.reserve(std::min(length, 16 * kStep));
    while (pcm.size() < length) {
        const std::size_t at = pcm.size();
        // A length of 2.5 MiB is asked for as 1, 1 and 0.5 MiB.
        const std::size_t want = std::min(kStep, length - at);
        pcm.resize(at + want);
        const std::size_t got = decoder.read(std::span(pcm).subspan(at, want));
        pcm.resize(at + got);
        // Without this exit, a decoder that keeps returning 0 would be asked forever.
        if (got < want) break;
    }
    return pcm;
}

} // namespace tavolle
