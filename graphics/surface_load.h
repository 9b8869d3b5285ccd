#pragma once
// Pictures and masks into surfaces, and surfaces out to bitmap files.
//
// Loaded pixels are 0x00RRGGBB with alpha 0. A mask is a raw byte map of width x height
// bytes, rows from the top, that is merged into the alpha bytes of a loaded surface and marks
// it as carrying alpha: 0 is opaque, 1..255 cover with weight a/256 (the fade filters use the
// same maps as thresholds).

#include <cstdint>
#include <span>
#include <string_view>

namespace tavolle {

class ArchiveSet;
class ImageFile;
class Surface;

// The picture of that name in the archive set, as a surface of its size with the given colour
// key. False (the surface left empty) when it is missing or cannot be read.
[[nodiscard]] bool Load(Surface& surface, const ArchiveSet& set, std::string_view name,
                        bool transparent);
// Makes the surface the image's picture: 8-bit (palette), 16-bit (5-6-5, whatever the masks
// say), 24- and 32-bit images are converted; other depths give a zeroed surface of the size.
[[nodiscard]] bool ConvertImage(const ImageFile& image, Surface& surface, bool transparent);

// Merges the mask of that name (from the set, or a loose file at a game path) into the
// surface's alpha bytes: mirror reads each row of the map right to left, flip takes its rows
// bottom to top, invert uses 255 - m. A map shorter than the surface fills what it gives.
// False when the surface is empty or the mask cannot be opened.
[[nodiscard]] bool LoadMask(Surface& surface, const ArchiveSet& set, std::string_view name,
                            bool mirror, bool flip, bool invert);
[[nodiscard]] bool LoadMaskFile(Surface& surface, std::string_view path, bool mirror, bool flip,
                                bool invert);
void MergeMask(Surface& surface, std::span<const std::uint8_t> map, bool mirror, bool flip,
               bool invert);

// The surface as a bottom-up 24-bit image (colour bytes only), and written as a bitmap file
// at a game path: an 800 x 600 screenshot is 1,440,054 bytes.
bool StoreAs24Bit(const Surface& surface, ImageFile& image);
[[nodiscard]] bool SaveAsBitmap(const Surface& surface, std::string_view path);

} // namespace tavolle
