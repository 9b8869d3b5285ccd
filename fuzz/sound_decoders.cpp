// The audio decoders' probes and decoding on arbitrary bytes: every decoder on its own,
// with a seek, and the probes of static and streamed sounds with a whole decode.

#include "resources/file_stream.h"
#include "sound/adpcm_decoder.h"
#include "sound/ogg_decoder.h"
#include "sound/sound_file.h"
#include "sound/wav_decoder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

template <class Decoder> void exercise(std::span<const std::uint8_t> bytes) {
    tavolle::FileStream stream;
    stream.openBytes(bytes);
    Decoder decoder;
    if (!decoder.open(stream)) return;
    std::vector<std::uint8_t> pcm(4096);
    decoder.read(pcm);
    decoder.seek(decoder.decodedLength() / 2);
    decoder.read(pcm);
    decoder.seek(0xFFFFFFFFu);
    decoder.read(pcm);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    exercise<tavolle::WavDecoder>(bytes);
    exercise<tavolle::AdpcmDecoder>(bytes);
    exercise<tavolle::OggDecoder>(bytes);
    tavolle::decodeSoundFile(bytes, tavolle::SoundUse::Static);
    tavolle::decodeSoundFile(bytes, tavolle::SoundUse::Streamed);
    return 0;
}
