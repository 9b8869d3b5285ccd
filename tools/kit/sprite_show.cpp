/*
 * Describes a sprite file as the game's own readers see it, and can write the result as a PNG.
 * showFile first tries the bytes as an animation, then goes by the .fil extension, and treats the
 * rest as a picture. The game's readers find files by name in an ArchiveSet, so a file has to be
 * added to the set before it is read through it. For pictures and animation sheets, a mask lying
 * beside them is merged in before the PNG is written.
 */
#include "tools/kit/sprite_show.h"

#include <iostream>

#include "graphics/animation.h"
#include "graphics/animation_cache.h"
#include "graphics/image_file.h"
#include "graphics/surface.h"
#include "graphics/surface_load.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "resources/archive_set.h"
#include "tools/kit/sprite_picture.h"
#include "tools/kit/subcommand.h"

namespace fs = std::filesystem;

namespace tavolle::kit {
namespace {

// The game path of a host path (the game's file functions take GBK).
std::optional<std::string> gamePath(const fs::path& path) {
    // Callers treat an empty result like a file that cannot be added.
    return platform::utf8ToGbk(path.string());
}

// RGBA of a surface: with alpha bytes, as the game blends them (0 opaque, empty pixels
// skipped); without, opaque, except empty pixels when the surface is drawn colour-keyed.
std::vector<std::uint8_t> rgbaOf(const Surface& s, bool emptyIsTransparent) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(s.pixels().size() * 4);
    for (Pixel p : s.pixels()) {
        // The top byte of a pixel is its alpha. On a surface with alpha, 0x80FF0000 is red at 128,
        // 0x00FF0000 is opaque red and becomes 255, and a pixel that is 0 as a whole becomes
        // transparent.
        const unsigned a = p >> 24;
        unsigned alpha = s.hasAlpha() ? (a == 0 ? 255 : a) : 255;
        if (p == 0 && (s.hasAlpha() || emptyIsTransparent)) alpha = 0;
        rgba.insert(rgba.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p),
                                 std::uint8_t(alpha)});
    }
    return rgba;
}

int writeShown(const std::optional<std::string>& png, const Surface& s, bool emptyIsTransparent) {
    std::string error;
    // Without a PNG path nothing is converted or written and the result is 0.
    if (png && !writePng(*png, s.width(), s.height(), rgbaOf(s, emptyIsTransparent), error))
        return fail(error);
    return 0;
}

// Adds the picture's mask to the set and merges it, when there is one beside the picture.
void mergeMaskBeside(Surface& picture, ArchiveSet& set, const fs::path& path) {
    const fs::path mask = maskPathOf(path);
    const auto name = gamePath(mask);
    // The order matters: addFile comes last, so the set changes only for a mask that exists and
    // whose path has a GBK form. Otherwise the picture stays as it was and nothing is printed.
    if (!fs::is_regular_file(mask) || !name || !set.addFile(*name)) return;
    // These bytes serve only for the size in the message; LoadMask gets the mask through the set,
    // by its bare file name.
    const auto bytes = platform::readWholeFileHost(mask).value_or(std::vector<std::uint8_t>{});
    if (!LoadMask(picture, set, platform::utf8ToGbk(mask.filename().string()).value_or(""), false,
                  false, false)) {
        std::cout << "  mask " << mask.string() << ": not a mask the game can read\n";
        return;
    }
    std::cout << "  mask " << mask.string() << ": " << bytes.size() << " bytes"
              << (bytes.size() < picture.pixels().size() ? " (short: the rest stays opaque)" : "")
              << '\n';
}

int showPicture(const fs::path& file, const std::string& name, bool bitmap, ArchiveSet& set,
                const std::optional<std::string>& png) {
    ImageFile image;
    if (!image.Read(set, name)) return fail(inQuotes(file) + " is not a picture the game can read");
    Surface picture;
    if (!ConvertImage(image, picture, false))
        return fail(inQuotes(file) + " is not a picture the game can show");
    std::cout << file.string() << ": picture " << picture.width() << " x " << picture.height()
              << ", "
              << (bitmap ? std::to_string(image.bits()) + "-bit bitmap" +
                               (image.topDown() ? ", top-down" : "")
                         : std::string("decoded by the picture decoder as 24-bit"))
              << '\n';
    // The merge has to come before writeShown, which takes the alpha from the surface. The false
    // below keeps black pixels opaque when the picture has no alpha.
    mergeMaskBeside(picture, set, file);
    return writeShown(png, picture, false);
}

int showMask(const fs::path& file, const std::vector<std::uint8_t>& bytes,
             const std::optional<std::string>& png) {
    // Its size is the picture's it belongs to, or the screen's for a fade filter.
    std::string stem = file.stem().string();
    int width = 0, height = 0;
    if (stem.ends_with("-msk")) {
        fs::path picture = file;
        // The four characters of "-msk" are cut off, so "hero-msk.fil" looks for "hero.bmp" in the
        // same folder.
        picture.replace_filename(stem.substr(0, stem.size() - 4) + ".bmp");
        ArchiveSet set;
        ImageFile image;
        const auto name = gamePath(picture);
        if (name && set.addFile(*name) &&
            image.Read(set, platform::utf8ToGbk(picture.filename().string()).value_or(""))) {
            width = image.imageWidth();
            height = image.imageHeight();
        }
    } else if (bytes.size() == std::size_t(kFilterWidth) * kFilterHeight) {
        width = kFilterWidth;
        height = kFilterHeight;
    }
    // A width still at 0 means that no picture was found or read for a "-msk" name, or that the
    // length is not a filter's.
    if (width == 0)
        return fail("cannot tell the size of the mask " + inQuotes(file) +
                    ": put its picture beside it (NAME.bmp for NAME-msk.fil), or give a filter "
                    "480000 bytes");
    const std::size_t pixels = std::size_t(width) * height;
    std::cout << file.string() << ": mask " << width << " x " << height << ", " << bytes.size()
              << " bytes"
              << (bytes.size() < pixels
                      ? " (short by " + std::to_string(pixels - bytes.size()) + ")"
                      : "")
              << (bytes.size() > pixels
                      ? " (" + std::to_string(bytes.size() - pixels) + " not read)"
                      : "")
              << '\n';
    Surface grey(width, height, false);
    // Bounded by both sizes, so a short mask is not read past its end and a long one does not
    // write past the surface.
    for (std::size_t i = 0; i < pixels && i < bytes.size(); ++i)
        grey.pixels()[i] = Pixel(bytes[i]) * 0x010101;
    return writeShown(png, grey, false);
}

int showAnimation(const fs::path& file, const std::string& name, const std::string& sheetName,
                  ArchiveSet& set, const std::optional<std::string>& png) {
    // The sheet's name is GBK as stored in the animation, so it is converted before it is joined
    // to the animation's folder.
    const fs::path sheetPath = file.parent_path() / platform::gbkToUtf8(sheetName);
    const auto sheetGame = gamePath(sheetPath);
    // The sheet must be in the set before cache.Get, which loads the animation from that set.
    if (!sheetGame || !set.addFile(*sheetGame))
        return fail("the sheet " + inQuotes(sheetPath) + " of " + inQuotes(file) + " is missing");
    AnimationCache cache;
    const Animation* a = cache.Get(set, name, true);
    if (!a)
        return fail(inQuotes(file) +
                    " is not an animation the game can read (or its sheet is not a picture)");
    std::cout << file.string() << ": animation on " << sheetPath.string() << " ("
              << a->sheet()->width() << " x " << a->sheet()->height() << "), " << a->celCount()
              << " cels, " << a->motionCount() << " motions\n";
    for (int i = 0; i < a->celCount(); ++i) {
        const CelRecord c = a->cel(i).Info();
        std::cout << "  cel " << i << ": " << c.x << " " << c.y << " " << c.w << " " << c.h
                  << ", hot spot " << c.hotX << " " << c.hotY << '\n';
    }
    for (int m = 0; m < a->motionCount(); ++m) {
        const Animation::Motion& motion = a->motion(m);
        std::cout << "  motion " << m << ": " << motion.tickCount() << " ticks,";
        for (int k = 0; k < motion.keyCount(); ++k) {
            // A key frame lasts until the next one starts, the last until the motion ends. Starts
            // 0, 4, 4 in a motion of 10 ticks give lengths 4, 0 and 6, and the middle one prints
            // as "-:0".
            const int start = motion.keyStart[k];
            const int end = k + 1 < motion.keyCount() ? motion.keyStart[k + 1] : motion.tickCount();
            // A key frame of no ticks has no cel in the table; the file's index is not kept.
            std::cout << ' '
                      << (end > start ? std::to_string(motion.tickCel[start]) : std::string("-"))
                      << ':' << end - start;
        }
        std::cout << '\n';
    }
    // The mask is merged into this separate surface, not into the sheet the animation holds.
    Surface sheet(a->sheet()->width(), a->sheet()->height(), true);
    a->sheet()->BlitAll(sheet, 0, 0);
    mergeMaskBeside(sheet, set, sheetPath);
    return writeShown(png, sheet, true);
}

} // namespace

int showFile(const fs::path& file, const std::optional<std::string>& png) {
    const auto bytes = platform::readWholeFileHost(file);
    if (!bytes) return fail("cannot read " + inQuotes(file));
    ArchiveSet set;
    const auto game = gamePath(file);
    if (!game || !set.addFile(*game)) return fail("cannot read " + inQuotes(file));
    // The set held nothing before this file, so its last entry is this one. The name must be taken
    // before a sheet or mask is added behind it.
    const std::string name = set.entries().back().name;
    // Content is tried before the extension, so an animation is recognised whatever its file is
    // called.
    if (auto sheet = Animation::SheetName(*bytes))
        return showAnimation(file, name, *sheet, set, png);
    if (file.extension() == ".fil") return showMask(file, *bytes, png);
    // The two letters that begin a bitmap decide only the wording of the description, not how the
    // picture is read.
    const bool bitmap = bytes->size() >= 2 && (*bytes)[0] == 'B' && (*bytes)[1] == 'M';
    return showPicture(file, name, bitmap, set, png);
}

} // namespace tavolle::kit
