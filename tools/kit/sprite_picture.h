#pragma once
// Pictures for tavolle-kit sprite: reading authors' PNGs, turning their alpha into the game's
// colour key and mask, and writing bitmaps, masks and PNGs.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "graphics/surface.h"
#include "platform/picture_decoder.h"

namespace tavolle::kit {

// A PNG (or JPEG or GIF) as RGBA; nullopt, with a message, when it cannot be read.
[[nodiscard]] std::optional<platform::DecodedPicture> readPicture(const std::filesystem::path& path,
                                                                  std::string& error);

// A picture in the game's terms: the colours of a 24-bit bitmap and the bytes of its mask.
//  - a fully transparent pixel becomes the empty pixel 0, which colour-keyed copies skip;
//  - an opaque pure black pixel becomes 0x000001, so that it is not taken for empty;
//  - the mask byte is the alpha byte the game blends with: 0 opaque, 1..255 a coverage of
//    a/256, so an opaque pixel gives 0 and any other its PNG alpha.
struct Sprite {
    Surface colours;
    std::vector<std::uint8_t> mask; // width x height, rows from the top
};
Sprite spriteFromPicture(const platform::DecodedPicture& picture);

// The mask beside a picture: its base name followed by "-msk.fil".
std::filesystem::path maskPathOf(const std::filesystem::path& picture);

// Writes the colours as a 24-bit bitmap and, when asked, the mask beside it; false with a
// message on failure.
[[nodiscard]] bool writeSprite(const Sprite& sprite, const std::filesystem::path& bitmap,
                               bool withMask, std::string& error);
// Writes rgba (rows top to bottom) as a PNG.
[[nodiscard]] bool writePng(const std::filesystem::path& path, int width, int height,
                            const std::vector<std::uint8_t>& rgba, std::string& error);

} // namespace tavolle::kit
