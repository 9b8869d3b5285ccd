#pragma once
// A whole sound file decoded the way the game decodes it, for the authoring tool: which
// decoder the probe picked, the PCM format and the samples.

#include "sound/audio_decoder.h"
#include "sound/decoder_probe.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavolle {

struct DecodedSound {
    std::string formatName;      // of the decoder the probe chose
    WaveFormat format;           // of the PCM
    std::uint32_t decodedLength; // what the decoder announced
    std::vector<std::uint8_t> pcm;
};

// nullopt when no decoder of that use accepts the file.
[[nodiscard]] std::optional<DecodedSound> decodeSoundFile(std::span<const std::uint8_t> file,
                                                          SoundUse use);

} // namespace tavolle
