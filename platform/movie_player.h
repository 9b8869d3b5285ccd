#pragma once
// Movies played in the game window: the picture drawn into the back buffer (scaled to it,
// aspect kept, between black bars) and the sound played through the game's mixer. The sound
// is the clock: each picture is shown when the sound has reached its time, so the two stay in
// step whatever the frame rate of the game. A movie without sound, or a game running silent,
// is timed by the game's clock instead.
//
// Players are made by the process-wide movie system (the one on FFmpeg's libraries unless a
// test installed its double), like pictures are decoded by the process-wide picture decoder.

#include "platform/audio_mixer.h"
#include "platform/clock.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavolle::platform {

// Where a movie's bytes are: a stretch of a file (a stored archive entry, or a whole loose
// file when `size` is not given), or bytes in memory.
struct MovieSource {
    std::filesystem::path path; // host path; empty for `bytes`
    std::uint64_t offset = 0;
    std::optional<std::uint64_t> size; // to the end of the file when not given
    std::vector<std::uint8_t> bytes;   // used when `path` is empty

    static MovieSource file(std::filesystem::path path, std::uint64_t offset = 0,
                            std::optional<std::uint64_t> size = std::nullopt) {
        MovieSource source;
        source.path = std::move(path);
        source.offset = offset;
        source.size = size;
        return source;
    }
    static MovieSource memory(std::vector<std::uint8_t> bytes) {
        MovieSource source;
        source.bytes = std::move(bytes);
        return source;
    }
};

// What a movie draws into: 32-bit pixels 0x00RRGGBB, rows top to bottom, `pitch` pixels apart.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// The rectangle the picture takes in a target: as large as fits with the movie's aspect kept,
// centred (the rest are black bars). Left, top, width, height.
struct PictureBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PictureBox&) const = default;
};
PictureBox fitPicture(int movieWidth, int movieHeight, int targetWidth, int targetHeight);

// One hundred nanoseconds, the unit of movie positions: a millisecond is 10,000 of them.
inline constexpr std::int64_t kMovieUnitsPerMs = 10000;
// The position of `ms` milliseconds, computed in 64 bits (five minutes are 3,000,000,000).
constexpr std::int64_t movieUnitsForMs(std::int64_t ms) {
    return ms * kMovieUnitsPerMs;
}

class MoviePlayer {
  public:
    virtual ~MoviePlayer() = default;

    // Opens a movie; false, with the reason in error(), when it cannot be read or holds
    // nothing this player can show or play.
    [[nodiscard]] virtual bool open(MovieSource source) = 0;
    // Starts (or goes on) playing from the current position.
    virtual void play() = 0;
    // Stops the picture and the sound, keeping the position.
    virtual void stop() = 0;
    // True once the whole movie has been shown and heard (also when it broke off because
    // its data was damaged, or when the position lies beyond its end).
    [[nodiscard]] virtual bool finished() = 0;
    // Moves to an absolute position in 100-ns units (see movieUnitsForMs).
    virtual void seek(std::int64_t position) = 0;
    // Volume of the sound in hundredths of a decibel, clamped to silent..full.
    virtual void setVolume(std::int32_t hundredthsOfDb) = 0;
    // Called once a game frame: keeps the sound fed and decodes the picture that is due.
    virtual void update() = 0;
    // Draws the current picture into the target (black bars around it; all black before the
    // first picture).
    virtual void draw(const PixelTarget& target) = 0;
    // Why open() failed, or why playing broke off; empty when neither happened.
    virtual const std::string& error() const = 0;
};

class MovieSystem {
  public:
    virtual ~MovieSystem() = default;
    // A player whose sound goes into `mixer` (null: silent, timed by `clock`), audible while
    // the application is inactive when `globalFocus`. The clock must outlive the player.
    virtual std::unique_ptr<MoviePlayer> createPlayer(std::shared_ptr<Mixer> mixer,
                                                      bool globalFocus, Clock& clock) = 0;
};

// The system on FFmpeg's libraries (WebM, Matroska, Ogg, AVI, MP4 ... with the codecs of
// the host's FFmpeg).
class FfmpegMovieSystem final : public MovieSystem {
  public:
    std::unique_ptr<MoviePlayer> createPlayer(std::shared_ptr<Mixer> mixer, bool globalFocus,
                                              Clock& clock) override;
};

// The movie system the game uses: the FFmpeg one unless a test installed another.
MovieSystem& movieSystem();
// Installs a system (not owned; it must outlive its use), or the FFmpeg one again with null.
void setMovieSystem(MovieSystem* system);

} // namespace tavolle::platform
