/*
 * Serves a movie's bytes from a stretch of a file or from a memory buffer through one read
 * position. open() settles the source and its bounds; read() and seek() then work in offsets
 * relative to the stretch and keep position_ at or below size_.
 */
#include "platform/movie_ffmpeg_input.h"

#include <algorithm>

namespace tavolle::platform {

std::optional<MovieInput> MovieInput::open(MovieSource source) {
    MovieInput input;
    if (source.path.empty()) {
        input.bytes_ = std::move(source.bytes);
        input.size_ = input.bytes_.size();
        return input;
    }
    input.file_ = File::openReadHost(source.path);
    if (!input.file_) return std::nullopt;
    const std::uint64_t fileSize = input.file_->size();
    if (source.offset > fileSize) return std::nullopt;
    const std::uint64_t rest = fileSize - source.offset;
    // Compared with what is left, because offset + size could wrap. In a file of 1000 bytes,
    // offset 900 leaves 100, so a size of 200 is refused.
    if (source.size && *source.size > rest) return std::nullopt;
    input.begin_ = source.offset;
    input.size_ = source.size.value_or(rest);
    return input;
}

std::size_t MovieInput::read(std::span<std::uint8_t> out) {
    const std::uint64_t left = size_ - position_;
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), left));
    if (count == 0) return 0;
    std::size_t got = 0;
    if (file_) {
        got = file_->readAt(begin_ + position_, out.first(count));
    } else {
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, out.begin());
        got = count;
    }
    position_ += got;
    return got;
}

bool MovieInput::seek(std::uint64_t position) {
    if (position > size_) return false;
    position_ = position;
    return true;
}

} // namespace tavolle::platform
