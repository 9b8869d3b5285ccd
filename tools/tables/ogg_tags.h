#pragma once
// The comments of an Ogg Vorbis file ("LOOPSTART=88200"), read through vorbisfile.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavolle::tables {

// The value of the first comment named `tag` (ignoring ASCII case), or nullopt when the bytes
// are not Ogg Vorbis or have no such comment.
std::optional<std::string> oggTag(std::span<const std::uint8_t> file, std::string_view tag);

} // namespace tavolle::tables
