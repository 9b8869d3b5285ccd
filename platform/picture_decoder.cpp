#include "platform/picture_decoder.h"

#include <climits>
#include <cstring>

// The one place stb_image and stb_image_write are compiled. Only memory input is used, and
// only the three formats the game needs beside its own bitmaps.
#define STBI_NO_STDIO
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace tavolle::platform {
namespace {

bool plausibleSize(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           std::int64_t(width) * height <= kMaxPicturePixels;
}

StbPictureDecoder stbDecoder;
// The decoder in use; a process-wide value because pictures are read deep inside the caches,
// far from where services are handed down, and the real decoder keeps no state.
PictureDecoder* installed = &stbDecoder;

} // namespace

static_assert(STBI_MAX_DIMENSIONS == kMaxPictureSide);

std::optional<DecodedPicture> StbPictureDecoder::decode(std::span<const std::uint8_t> data) {
    if (data.empty() || data.size() > INT_MAX) return std::nullopt;
    const int length = static_cast<int>(data.size());
    int width = 0, height = 0, channels = 0;
    // Ask for the size first, so that a damaged header cannot make the decoder allocate.
    if (!stbi_info_from_memory(data.data(), length, &width, &height, &channels) ||
        !plausibleSize(width, height))
        return std::nullopt;
    stbi_uc* pixels = stbi_load_from_memory(data.data(), length, &width, &height, &channels, 4);
    if (!pixels) return std::nullopt;
    DecodedPicture picture;
    if (plausibleSize(width, height)) {
        picture.width = width;
        picture.height = height;
        picture.rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    }
    stbi_image_free(pixels);
    if (picture.rgba.empty()) return std::nullopt;
    return picture;
}

PictureDecoder& pictureDecoder() {
    return *installed;
}

void setPictureDecoder(PictureDecoder* decoder) {
    installed = decoder ? decoder : &stbDecoder;
}

std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgba) {
    std::vector<std::uint8_t> file;
    if (!plausibleSize(width, height) ||
        rgba.size() != std::size_t(width) * std::size_t(height) * 4)
        return file;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &file, width, height, 4, rgba.data(), width * 4))
        file.clear();
    return file;
}

} // namespace tavolle::platform
