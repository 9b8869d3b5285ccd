#pragma once
// Writes a movie the game plays: pictures at a fixed rate (VP8) and, when asked for, a sound
// track (Vorbis, 44,100 Hz stereo) in one WebM file. Pictures are 0x00RRGGBB pixels, rows top
// to bottom; sound is interleaved 16-bit stereo at 44,100 Hz.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace tavolle::movie {

struct MovieSettings {
    int width = 800;
    int height = 600;
    int framesPerSecond = 30;
    bool sound = true;
    // VP8's quantiser, 4 (best) .. 63; the bit rate follows from it.
    int quality = 10;
    // A key frame at least this often (in frames), so that a start position is found fast.
    int keyFrameInterval = 30;
};

class MovieEncoder {
  public:
    // nullptr, with the reason in `error`, when the file cannot be made or a codec is missing.
    static std::unique_ptr<MovieEncoder> create(const std::filesystem::path& path,
                                                const MovieSettings& settings, std::string& error);
    virtual ~MovieEncoder() = default;

    // The next picture: width × height pixels.
    [[nodiscard]] virtual bool addPicture(std::span<const std::uint32_t> pixels) = 0;
    // More of the sound track (nothing when the movie has none).
    [[nodiscard]] virtual bool addSound(std::span<const std::int16_t> stereo) = 0;
    // Encodes what is held back and closes the file; false when anything failed on the way.
    [[nodiscard]] virtual bool finish() = 0;
    virtual const std::string& error() const = 0;
};

} // namespace tavolle::movie
