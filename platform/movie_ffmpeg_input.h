#pragma once
// The bytes of a movie as FFmpeg reads them: a stretch of a file (a stored archive entry
// inside its .pac, or a loose file) or a buffer in memory, behind FFmpeg's custom I/O, so
// that the demuxer never sees anything outside the entry.

#include "platform/files.h"
#include "platform/movie_player.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavolle::platform {

class MovieInput {
  public:
    // nullopt when the file cannot be opened or the stretch does not lie inside it.
    static std::optional<MovieInput> open(MovieSource source);

    std::uint64_t size() const { return size_; }
    // Reads at the position and moves it on; the bytes read (0 at the end).
    std::size_t read(std::span<std::uint8_t> out);
    // Moves to an absolute position inside the stretch; false beyond its end.
    bool seek(std::uint64_t position);
    std::uint64_t position() const { return position_; }

  private:
    MovieInput() = default;
    std::optional<File> file_;
    std::vector<std::uint8_t> bytes_;
    std::uint64_t begin_ = 0;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
};

} // namespace tavolle::platform
