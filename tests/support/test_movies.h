#pragma once
// Small movies made for the tests with the authoring tool's encoder, once per test program,
// in a temporary folder:
//  - counting: 160 x 120 at 30 pictures a second for 2 s, picture i all grey at level 4i,
//    except pictures 30..44, which are white; its sound is silent except a loud tone during
//    exactly those pictures (1.0 s to 1.5 s), so picture and sound can be checked in step;
//  - textured: 160 x 120, 1 s of a moving pattern of colour, without sound, for comparing
//    decoded pictures with FFmpeg's own decoding.

#include "tools/movie_enc/movie_encoder.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace tavolle::test {

inline constexpr int kCountingWidth = 160;
inline constexpr int kCountingHeight = 120;
inline constexpr int kCountingFps = 30;
inline constexpr int kCountingFrames = 60;
inline constexpr int kToneFirst = 30; // the first white picture, and when the tone starts
inline constexpr int kToneEnd = 45;   // the first grey one after them, and when it stops

// The folder lives as long as the test program.
inline std::filesystem::path testMovieFolder() {
    static const struct Folder {
        Folder()
            : path(std::filesystem::temp_directory_path() /
                   ("tavolle-movies-" + std::to_string(::getpid()))) {
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code e;
            std::filesystem::remove_all(path, e);
        }
        std::filesystem::path path;
    } folder;
    return folder.path;
}

// The grey level picture i of the counting movie shows.
inline int countingLevel(int picture) {
    return picture >= kToneFirst && picture < kToneEnd ? 255 : 4 * picture;
}

inline std::filesystem::path countingMovie(bool sound = true) {
    const auto path = testMovieFolder() / (sound ? "counting.webm" : "counting-silent.webm");
    if (std::filesystem::exists(path)) return path;
    movie::MovieSettings settings;
    settings.width = kCountingWidth;
    settings.height = kCountingHeight;
    settings.framesPerSecond = kCountingFps;
    settings.sound = sound;
    settings.quality = 4;
    settings.keyFrameInterval = 15;
    std::string error;
    auto encoder = movie::MovieEncoder::create(path, settings, error);
    if (!encoder) return {};
    constexpr int kPerPicture = 44100 / kCountingFps;
    for (int i = 0; i < kCountingFrames; ++i) {
        const std::uint32_t level = static_cast<std::uint32_t>(countingLevel(i));
        std::vector<std::uint32_t> picture(kCountingWidth * kCountingHeight,
                                           level << 16 | level << 8 | level);
        if (!encoder->addPicture(picture)) return {};
        std::vector<std::int16_t> tone(2 * kPerPicture, 0);
        if (i >= kToneFirst && i < kToneEnd)
            for (int s = 0; s < kPerPicture; ++s)
                tone[2 * s] = tone[2 * s + 1] = static_cast<std::int16_t>(
                    20000 * std::sin(2 * M_PI * 440.0 * (i * kPerPicture + s) / 44100));
        if (!encoder->addSound(tone)) return {};
    }
    return encoder->finish() ? path : std::filesystem::path{};
}

inline constexpr int kTexturedFrames = 30;

inline std::filesystem::path texturedMovie() {
    const auto path = testMovieFolder() / "textured.webm";
    if (std::filesystem::exists(path)) return path;
    movie::MovieSettings settings;
    settings.width = kCountingWidth;
    settings.height = kCountingHeight;
    settings.sound = false;
    std::string error;
    auto encoder = movie::MovieEncoder::create(path, settings, error);
    if (!encoder) return {};
    for (int i = 0; i < kTexturedFrames; ++i) {
        std::vector<std::uint32_t> picture(kCountingWidth * kCountingHeight);
        for (int y = 0; y < kCountingHeight; ++y)
            for (int x = 0; x < kCountingWidth; ++x) {
                const std::uint32_t r = (x * 255 / kCountingWidth + i * 4) & 0xFF;
                const std::uint32_t g = (y * 255 / kCountingHeight) & 0xFF;
                const std::uint32_t b = ((x + y + i * 3) / 8 % 2) * 200;
                picture[std::size_t(y) * kCountingWidth + x] = r << 16 | g << 8 | b;
            }
        if (!encoder->addPicture(picture)) return {};
    }
    return encoder->finish() ? path : std::filesystem::path{};
}

} // namespace tavolle::test
