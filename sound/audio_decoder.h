#pragma once
// The common base of the audio decoders: each turns a sound file read through a FileStream
// into 8- or 16-bit PCM, and describes that PCM with a wave format record.

#include "platform/audio_mixer.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tavolle {

class FileStream;

// The 18-byte wave format record of a RIFF WAVE file (all little-endian).
struct WaveFormat {
    std::uint16_t formatTag = 0; // 1 = PCM for everything that leaves a decoder
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0; // frames per second
    std::uint32_t bytesPerSecond = 0;
    std::uint16_t blockSize = 0; // bytes per frame
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;

    static constexpr std::uint16_t kPcm = 1;
    static constexpr std::uint16_t kMsAdpcm = 2;

    platform::PcmFormat pcm() const { return {channels, sampleRate, bitsPerSample}; }
};

class AudioDecoder {
  public:
    AudioDecoder() = default;
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;
    virtual ~AudioDecoder() = default;

    // True when the stream, positioned at the start of a file, holds this decoder's format.
    // The stream must outlive the decoder; a failed open may leave it anywhere.
    [[nodiscard]] virtual bool open(FileStream& stream) = 0;
    // Up to destination.size() bytes of PCM; fewer at the end of the data.
    [[nodiscard]] virtual std::size_t read(std::span<std::uint8_t> destination) = 0;
    // Moves to a byte position within the decoded PCM.
    virtual void seek(std::uint32_t position) = 0;
    // The format's name for people ("Ogg Vorbis").
    virtual std::string_view formatName() const = 0;

    const WaveFormat& format() const { return format_; }
    // Length of the encoded data in bytes.
    std::uint32_t storedLength() const { return storedLength_; }
    // Bytes of PCM that read() delivers for the whole file (for MS-ADPCM an upper bound;
    // for Ogg Vorbis an estimate from the stream's duration).
    std::uint32_t decodedLength() const { return decodedLength_; }

  protected:
    FileStream* stream_ = nullptr;
    WaveFormat format_;
    std::uint32_t storedLength_ = 0;
    std::uint32_t decodedLength_ = 0;
    // WAV: stream offset of the first data byte; Ogg Vorbis: PCM position after opening.
    std::uint64_t dataStart_ = 0;
};

} // namespace tavolle
