#pragma once
// RIFF WAVE files in Microsoft ADPCM (format tag 2), mono or stereo, decoded whole to
// 16-bit PCM at the first read. Static sounds only: a streamed sound never probes it.

#include "sound/audio_decoder.h"

#include <span>
#include <vector>

namespace tavolle {

// Decodes MS-ADPCM blocks that follow each other without gaps, with the standard
// adaptation table and the seven standard coefficient pairs (those stored in a file are not
// used). Each block's header gives two frames, then every data byte two codes (the high
// nibble first; in stereo left then right). A block whose header does not fit, a predictor
// index above 6 or data that ends inside a block ends decoding with what was decoded.
// Returns interleaved 16-bit little-endian samples.
std::vector<std::uint8_t> decodeMsAdpcm(std::span<const std::uint8_t> data, unsigned channels,
                                        unsigned samplesPerBlock);

class AdpcmDecoder final : public AudioDecoder {
  public:
    // Accepts format tag 2 with 1 or 2 channels at a rate the mixer can play. The decoded length is
    // 4 bytes per stored byte, an upper bound.
    [[nodiscard]] bool open(FileStream& stream) override;
    [[nodiscard]] std::size_t read(std::span<std::uint8_t> destination) override;
    void seek(std::uint32_t position) override;
    std::string_view formatName() const override { return "WAV (MS-ADPCM)"; }

  private:
    void decode();

    unsigned samplesPerBlock_ = 0;
    bool decoded_ = false;
    std::vector<std::uint8_t> pcm_;
    std::size_t position_ = 0;
};

} // namespace tavolle
