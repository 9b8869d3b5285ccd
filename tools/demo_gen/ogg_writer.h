#pragma once
// Ogg Vorbis files from PCM, through libvorbisenc, with optional comments (such as the loop
// start that tools read). The same samples always give the same bytes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavolle::demo {

struct OggComment {
    std::string tag, value;
};

// `samples` holds `channels` interleaved floats per frame, -1..1. Quality -0.1..1 (variable
// bit rate). Empty when the encoder refuses the format.
std::vector<std::uint8_t> encodeOgg(const std::vector<float>& samples, int channels, int rate,
                                    float quality, const std::vector<OggComment>& comments = {},
                                    std::uint32_t serial = 1);

} // namespace tavolle::demo
