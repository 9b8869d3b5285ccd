/*
 * Builds the whole file in one zeroed buffer: a 44-byte header at fixed offsets, then the samples.
 */
#include "sound/wav_writer.h"

#include "platform/bytes.h"
#include "sound/riff.h"

namespace tavolle {

std::vector<std::uint8_t> wavFile(const platform::PcmFormat& format,
                                  std::span<const std::uint8_t> pcm) {
    // Three bytes of PCM give 48 bytes in all, with a RIFF size of 40 and a data size of 3: the
    // pad byte counts in the outer size but not in the chunk's own.
    std::vector<std::uint8_t> out(44 + pcm.size() + pcm.size() % 2);
    std::uint8_t* p = out.data();
    const auto dataSize = static_cast<std::uint32_t>(pcm.size());
    platform::storeU32(p, fourCc("RIFF"));
    platform::storeU32(p + 4, static_cast<std::uint32_t>(out.size() - 8));
    platform::storeU32(p + 8, fourCc("WAVE"));
    platform::storeU32(p + 12, fourCc("fmt "));
    // With a 16-byte body starting at 20, the data chunk begins at 36.
    platform::storeU32(p + 16, 16);
    platform::storeU16(p + 20, WaveFormat::kPcm);
    platform::storeU16(p + 22, format.channels);
    platform::storeU32(p + 24, format.sampleRate);
    platform::storeU32(p + 28, format.bytesPerSecond());
    platform::storeU16(p + 32, static_cast<std::uint16_t>(format.blockSize()));
    platform::storeU16(p + 34, format.bitsPerSample);
    platform::storeU32(p + 36, fourCc("data"));
    platform::storeU32(p + 40, dataSize);
    std::copy(pcm.begin(), pcm.end(), out.begin() + 44); // an odd length gets its pad byte
    return out;
}

} // namespace tavolle
