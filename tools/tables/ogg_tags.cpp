/*
 * Looks up one named comment in an Ogg Vorbis file held in memory. The bytes and a read position
 * form a small stream, and the read, seek and tell callbacks let vorbisfile use it like a file.
 * oggTag() opens it, stops at the first matching comment and copies its value out before the
 * decoder is cleared.
 */
#include "tools/tables/ogg_tags.h"

#include "resources/archive_set.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace tavolle::tables {
namespace {

// vorbisfile reads the file from memory.
struct Memory {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

std::size_t readMemory(void* destination, std::size_t size, std::size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    if (size == 0) return 0;
    // Whole items only: with 10 bytes left and a size of 4, two items are read. seekMemory() keeps
    // `at` within the bytes, so the subtraction cannot wrap.
    const std::size_t n = std::min(count, (m->bytes.size() - m->at) / size);
    std::memcpy(destination, m->bytes.data() + m->at, n * size);
    m->at += n * size;
    return n;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(source);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? ogg_int64_t(m->at)
                                                  : ogg_int64_t(m->bytes.size());
    const ogg_int64_t to = base + offset;
    // The end itself is a valid position; a refused seek leaves `at` unchanged.
    if (to < 0 || to > ogg_int64_t(m->bytes.size())) return -1;
    m->at = std::size_t(to);
    return 0;
}

long tellMemory(void* source) {
    return long(static_cast<Memory*>(source)->at);
}

} // namespace

std::optional<std::string> oggTag(std::span<const std::uint8_t> file, std::string_view tag) {
    Memory memory{file};
    OggVorbis_File vf;
    // No close callback, as the bytes belong to the caller.
    const ov_callbacks callbacks = {readMemory, seekMemory, nullptr, tellMemory};
    if (ov_open_callbacks(&memory, &vf, nullptr, 0, callbacks) < 0) return std::nullopt;
    std::optional<std::string> value;
    if (const vorbis_comment* comment = ov_comment(&vf, -1)) {
        for (int i = 0; i < comment->comments && !value; ++i) {
            const std::string_view entry(comment->user_comments[i],
                                         std::size_t(comment->comment_lengths[i]));
            const std::size_t equals = entry.find('=');
            if (equals != std::string_view::npos && namesEqual(entry.substr(0, equals), tag))
                value = std::string(entry.substr(equals + 1));
        }
    }
    ov_clear(&vf);
    return value;
}

} // namespace tavolle::tables
