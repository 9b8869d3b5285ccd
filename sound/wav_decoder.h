#pragma once
// RIFF WAVE files in PCM: 8-bit unsigned or 16-bit signed, mono or stereo. The samples are
// read straight from the stream.

#include "sound/audio_decoder.h"

namespace tavolle {

class WavDecoder final : public AudioDecoder {
  public:
    // Refuses a fmt chunk shorter than 16 or longer than 18 bytes (MS-ADPCM and extensible
    // formats are longer), a format that is not 1 or 2 channels of 8 or 16 bits at a
    // non-zero rate, and block or byte-rate values that do not follow from it. The data
    // length is cut to what the stream really holds.
    [[nodiscard]] bool open(FileStream& stream) override;
    [[nodiscard]] std::size_t read(std::span<std::uint8_t> destination) override;
    void seek(std::uint32_t position) override;
    std::string_view formatName() const override { return "WAV (PCM)"; }
};

} // namespace tavolle
