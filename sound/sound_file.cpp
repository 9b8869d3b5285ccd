/*
 * Runs a sound file held in memory through the decoder probe and decodes it in one go.
 */
#include "sound/sound_file.h"

#include "resources/file_stream.h"

namespace tavolle {

std::optional<DecodedSound> decodeSoundFile(std::span<const std::uint8_t> file, SoundUse use) {
    FileStream stream;
    if (!stream.openBytes(file)) return std::nullopt;
    auto decoder = openDecoder(stream, use);
    if (!decoder) return std::nullopt;
    // The name is copied into a string because the decoder ends with this call.
    DecodedSound sound{
        std::string(decoder->formatName()), decoder->format(), decoder->decodedLength(), {}};
    sound.pcm = decodeAll(*decoder);
    return sound;
}

} // namespace tavolle
