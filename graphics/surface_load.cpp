/*
 * Moves pictures between image files and surfaces. Load reads an ImageFile, and ConvertImage sizes
 * the surface and rewrites its rows as 0x00RRGGBB according to the image's depth. The mask
 * functions then OR a byte map into the alpha bits that conversion left at zero, so a picture has
 * to be loaded before its mask. Saving goes the other way through StoreAs24Bit, which drops the
 * alpha.
 */
#include "graphics/surface_load.h"

#include <algorithm>
#include <vector>

#include "graphics/image_file.h"
#include "graphics/surface.h"
#include "platform/bytes.h"
#include "resources/file_stream.h"

namespace tavolle {
namespace {

// Each part must lie within 0..255, or it spills into its neighbour.
constexpr Pixel rgb(unsigned r, unsigned g, unsigned b) {
    return Pixel(r) << 16 | g << 8 | b;
}

template <class PixelOf>
void convertRows(const ImageFile& image, Surface& surface, PixelOf pixelOf) {
    for (int y = 0; y < surface.height(); ++y) {
        const std::uint8_t* in = image.pictureRow(y);
        Pixel* out = surface.row(y);
        for (int x = 0; x < surface.width(); ++x)
            out[x] = pixelOf(in, x);
    }
}

// Bytes blue, green, red to 0x00RRGGBB. Four pixels at a time from three little-endian
// words: a per-byte loop is several times slower, as every store may alias the bytes.
void convertRow24(const std::uint8_t* in, Pixel* out, int width) {
    using platform::loadU32;
    int x = 0;
    // Twelve bytes hold four pixels, and the second and third straddle two words. Bytes 01 to 0C
    // in hex load as 04030201, 08070605 and 0C0B0A09, and come out as 030201, 060504, 090807 and
    // 0C0B0A.
    for (; x + 4 <= width; x += 4, in += 12) {
        const std::uint32_t w0 = loadU32(in), w1 = loadU32(in + 4), w2 = loadU32(in + 8);
        out[x] = w0 & 0xFFFFFF;
        out[x + 1] = (w0 >> 24 | w1 << 8) & 0xFFFFFF;
        out[x + 2] = (w1 >> 16 | w2 << 16) & 0xFFFFFF;
        out[x + 3] = w2 >> 8;
    }
    // The last 0 to 3 pixels go byte by byte, so that nothing past the row's own pixels is read.
    for (; x < width; ++x, in += 3)
        out[x] = rgb(in[2], in[1], in[0]);
}

// Reads up to width x height bytes of a mask stream and merges them.
bool mergeMaskStream(Surface& surface, FileStream& stream, bool mirror, bool flip, bool invert) {
    std::vector<std::uint8_t> map(std::size_t(surface.width()) * std::size_t(surface.height()));
    // Cut to what the stream gave, so that a short file does not merge the buffer's initial zeros,
    // which invert would turn into 255.
    map.resize(stream.read(map.data(), map.size()));
    MergeMask(surface, map, mirror, flip, invert);
    return true;
}

} // namespace

bool ConvertImage(const ImageFile& image, Surface& surface, bool transparent) {
    if (!surface.Create(image.imageWidth(), image.imageHeight(), transparent)) return false;
    switch (image.bits()) {
    case 32:
        convertRows(image, surface, [](const std::uint8_t* row, int x) {
            const std::uint8_t* p = row + 4 * x;
            return rgb(p[2], p[1], p[0]);
        });
        break;
    case 24:
        for (int y = 0; y < surface.height(); ++y)
            convertRow24(image.pictureRow(y), surface.row(y), surface.width());
        break;
    case 16:
        convertRows(image, surface, [](const std::uint8_t* row, int x) {
            const unsigned f = platform::loadU16(row + 2 * x);
            // The fields are shifted up with their low bits left zero, so white, 0xFFFF, becomes
            // 0xF8FCF8 and not 0xFFFFFF.
            return rgb((f >> 11) << 3, ((f >> 5) & 63) << 2, (f & 31) << 3);
        });
        break;
    case 8: {
        const auto& palette = image.palette();
        convertRows(image, surface,
                    [&palette](const std::uint8_t* row, int x) { return palette[row[x]]; });
        break;
    }
    default:
        break; // a depth we do not decode: the picture stays empty at its size
    }
    return true;
}

bool Load(Surface& surface, const ArchiveSet& set, std::string_view name, bool transparent) {
    ImageFile image;
    if (!image.Read(set, name)) {
        surface.Free();
        return false;
    }
    return ConvertImage(image, surface, transparent);
}

void MergeMask(Surface& surface, std::span<const std::uint8_t> map, bool mirror, bool flip,
               bool invert) {
    if (surface.empty()) return;
    const int width = surface.width();
    const std::uint8_t invertBits = invert ? 0xFF : 0x00;
    // A map that is too long is cut to the surface's pixel count, and one that is too short ends
    // early: 10 bytes on a surface 4 wide fill two rows and two pixels of the third.
    const std::size_t bytes = std::min(map.size(), surface.pixels().size());
    for (int r = 0; std::size_t(r) * width < bytes; ++r) {
        const std::size_t first = std::size_t(r) * width;
        const int count = static_cast<int>(std::min<std::size_t>(width, bytes - first));
        const std::uint8_t* in = map.data() + first;
        Pixel* out = surface.row(flip ? surface.height() - 1 - r : r);
        // XOR with 0xFF is 255 - m. The value is ORed in, so it stands as given only where alpha
        // was 0; a second mask adds its bits to those of the first.
        for (int c = 0; c < count; ++c)
            out[mirror ? width - 1 - c : c] |= Pixel(in[c] ^ invertBits) << 24;
    }
    surface.SetHasAlpha();
}

bool LoadMask(Surface& surface, const ArchiveSet& set, std::string_view name, bool mirror,
              bool flip, bool invert) {
    FileStream stream;
    // The emptiness test comes first, so no entry is opened for a surface that could take no mask.
    return !surface.empty() && stream.openEntry(set, name) &&
           mergeMaskStream(surface, stream, mirror, flip, invert);
}

bool LoadMaskFile(Surface& surface, std::string_view path, bool mirror, bool flip, bool invert) {
    FileStream stream;
    return !surface.empty() && stream.open(path, false) &&
           mergeMaskStream(surface, stream, mirror, flip, invert);
}

bool StoreAs24Bit(const Surface& surface, ImageFile& image) {
    if (surface.empty() || !image.CreateBlank(surface.width(), surface.height(), 24)) return false;
    for (int y = 0; y < surface.height(); ++y) {
        const Pixel* in = surface.row(y);
        std::uint8_t* out = image.pictureRow(y);
        for (int x = 0; x < surface.width(); ++x, out += 3) {
            // Blue goes first, the byte order convertRow24 reads; the top byte, alpha, is not
            // written.
            out[0] = static_cast<std::uint8_t>(in[x]);
            out[1] = static_cast<std::uint8_t>(in[x] >> 8);
            out[2] = static_cast<std::uint8_t>(in[x] >> 16);
        }
    }
    return true;
}

bool SaveAsBitmap(const Surface& surface, std::string_view path) {
    ImageFile image;
    return StoreAs24Bit(surface, image) && image.Write(path);
}

} // namespace tavolle
