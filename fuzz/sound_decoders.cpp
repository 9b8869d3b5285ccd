// The audio decoders' probes and decoding on arbitrary bytes: every decoder on its own,
// with a seek, and the probes of static and streamed sounds with a whole decode.

#include "resources/file_stream.h"
#include "sound/adpcm_decoder.h"
#include "sound/ogg_decoder.h"
#include "sound/sound_file.h"
#include "sound/wav_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

template <class Decoder> void exercise(std::span<const std::uint8_t> bytes) {
    tavolle::FileStream stream;
    if (!stream.openBytes(bytes)) return;
    Decoder decoder;
    if (!decoder.open(stream)) return;
    std::vector<std::uint8_t> pcm(4096);
    // A decoder never claims more than it was given room for.
    const auto read = [&] {
        if (decoder.read(pcm) > pcm.size()) std::abort();
    };
    read();
    decoder.seek(decoder.decodedLength() / 2);
    read();
    decoder.seek(0xFFFFFFFFu);
    read();
}

// The whole decode delivers no more than the decoder announced.
void decodeWhole(std::span<const std::uint8_t> bytes, tavolle::SoundUse use) {
    const auto sound = tavolle::decodeSoundFile(bytes, use);
    if (sound && sound->pcm.size() > sound->decodedLength) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    exercise<tavolle::WavDecoder>(bytes);
    exercise<tavolle::AdpcmDecoder>(bytes);
    exercise<tavolle::OggDecoder>(bytes);
    decodeWhole(bytes, tavolle::SoundUse::Static);
    decodeWhole(bytes, tavolle::SoundUse::Streamed);
    return 0;
}
