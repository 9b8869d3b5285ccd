#pragma once
// Writes PCM as a plain RIFF WAVE file: "fmt " (16 bytes) and "data", nothing else.

#include "sound/audio_decoder.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tavolle {

// The whole file; the format's tag, block and byte rate are written as PCM of its
// channels, rate and bits.
std::vector<std::uint8_t> wavFile(const platform::PcmFormat& format,
                                  std::span<const std::uint8_t> pcm);

} // namespace tavolle
