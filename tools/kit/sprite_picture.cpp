/*
 * Converts between picture files and the colours and mask bytes the game uses. readPicture decodes
 * a host file to RGBA, spriteFromPicture splits that into a Sprite, and writeSprite stores its two
 * halves side by side, with maskPathOf giving the second name. Functions that touch files report
 * failure through their result and put the message in error.
 */
#include "tools/kit/sprite_picture.h"

#include "graphics/image_file.h"
#include "graphics/surface_load.h"
#include "platform/files.h"
#include "tools/kit/subcommand.h"

namespace tavolle::kit {

std::optional<platform::DecodedPicture> readPicture(const std::filesystem::path& path,
                                                    std::string& error) {
    auto bytes = platform::readWholeFileHost(path);
    if (!bytes) {
        error = "cannot read " + inQuotes(path);
        return std::nullopt;
    }
    auto picture = platform::pictureDecoder().decode(*bytes);
    if (!picture)
        error = inQuotes(path) + " is not a PNG, JPEG or GIF picture (or is damaged or too large)";
    return picture;
}

Sprite spriteFromPicture(const platform::DecodedPicture& picture) {
    Sprite sprite;
    sprite.colours.Create(picture.width, picture.height, true);
    sprite.mask.assign(std::size_t(picture.width) * std::size_t(picture.height), 0);
    const std::uint8_t* in = picture.rgba.data();
    // The input moves on four bytes for each mask element, so rgba must hold width x height x 4
    // bytes.
    for (std::size_t i = 0; i < sprite.mask.size(); ++i, in += 4) {
        const std::uint8_t alpha = in[3];
        // Opaque red gives 0xFF0000 with mask 0, and red of alpha 128 gives 0xFF0000 with mask
        // 128. Opaque black gives 0x000001 with mask 0.
        Pixel colour = Pixel(in[0]) << 16 | Pixel(in[1]) << 8 | in[2];
        if (alpha == 0)
            colour = 0;
        else if (alpha == 255 && colour == 0)
            colour = 0x000001;
        sprite.colours.pixels()[i] = colour;
        sprite.mask[i] = alpha == 255 ? 0 : alpha;
    }
    return sprite;
}

std::filesystem::path maskPathOf(const std::filesystem::path& picture) {
    std::filesystem::path mask = picture;
    // Only the last extension is dropped: "hero.png" gives "hero-msk.fil" in the same folder.
    mask.replace_filename(picture.stem().string() + "-msk.fil");
    return mask;
}

bool writeSprite(const Sprite& sprite, const std::filesystem::path& bitmap, bool withMask,
                 std::string& error) {
    ImageFile image;
    if (!StoreAs24Bit(sprite.colours, image) ||
        !platform::writeFileAtomicHost(bitmap, image.FileBytes())) {
        error = "cannot write " + inQuotes(bitmap);
        return false;
    }
    const std::filesystem::path mask = maskPathOf(bitmap);
    // The bitmap is already in place by now, so a failure here leaves it without its new mask.
    if (withMask && !platform::writeFileAtomicHost(mask, sprite.mask)) {
        error = "cannot write " + inQuotes(mask);
        return false;
    }
    return true;
}

bool writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error) {
    const std::vector<std::uint8_t> png = platform::encodePng(width, height, rgba);
    // An empty encoding counts as a failure and no file is written.
    if (png.empty() || !platform::writeFileAtomicHost(path, png)) {
        error = "cannot write " + inQuotes(path);
        return false;
    }
    return true;
}

} // namespace tavolle::kit
