#pragma once
// A movie made of still pictures: each in turn for an equal share of the time, slowly drawing
// nearer, dissolving into the next; out of black at the start and back into it at the end,
// with music under it that fades out with the picture.

#include "graphics/surface.h"
#include "platform/audio_mixer.h"
#include "tools/movie_enc/movie_encoder.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tavolle::movie {

struct SlideshowPlan {
    MovieSettings settings;
    int frames = 300;
    std::vector<Surface> pictures;   // any sizes; each is cut to the movie's aspect
    std::vector<std::int16_t> music; // 44,100 Hz stereo; repeated when shorter than the movie
};

// Picture `frame` of the slideshow: settings.width × settings.height pixels 0x00RRGGBB.
std::vector<std::uint32_t> slideshowPicture(const SlideshowPlan& plan, int frame);
// The sound track: the music for the movie's length, faded in briefly and out at the end.
std::vector<std::int16_t> slideshowSound(const SlideshowPlan& plan);
// PCM of any format the game plays (8 or 16 bits, mono or stereo, any rate) as 44,100 Hz
// stereo 16-bit, resampled linearly.
std::vector<std::int16_t> stereoAt44100(const platform::PcmFormat& format,
                                        std::span<const std::uint8_t> pcm);

bool encodeSlideshow(const SlideshowPlan& plan, const std::filesystem::path& path,
                     std::string& error);

} // namespace tavolle::movie
