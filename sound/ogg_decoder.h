#pragma once
// Ogg Vorbis through vorbisfile, reading the FileStream through our own callbacks; decoded
// on demand to 16-bit signed little-endian PCM.

#include "sound/audio_decoder.h"

#include <vorbis/vorbisfile.h>

namespace tavolle {

class OggDecoder final : public AudioDecoder {
  public:
    OggDecoder() = default;
    ~OggDecoder() override;

    // The decoded length is the stream's duration in bytes of PCM, rounded up, but never
    // more than its total of PCM frames; a stream without a length is refused.
    [[nodiscard]] bool open(FileStream& stream) override;
    [[nodiscard]] std::size_t read(std::span<std::uint8_t> destination) override;
    void seek(std::uint32_t position) override;
    std::string_view formatName() const override { return "Ogg Vorbis"; }

  private:
    OggVorbis_File file_{};
    bool opened_ = false;
};

} // namespace tavolle
