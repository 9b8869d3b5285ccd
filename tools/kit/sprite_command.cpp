// tavolle-kit sprite: the game's pictures, masks, animations and fade filters from PNGs, and a
// look at any of them as the game reads it.

#include <iostream>

#include "graphics/animation_writer.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "tools/kit/sprite_layout.h"
#include "tools/kit/sprite_picture.h"
#include "tools/kit/sprite_show.h"
#include "tools/kit/subcommand.h"

namespace fs = std::filesystem;

namespace tavolle::kit {
namespace {

// Converts pictures into the game's bitmaps, masks, animations and fade filters, and shows such
// files as the game reads them. run does the work the actions share: it finds the action in
// kActions, splits the words by that action's options, checks their count and decodes the first
// file as a picture. The making actions then check that picture and write their output, while show
// is sent to showFile before any picture is read.
constexpr std::string_view kUsage =
    "usage: tavolle-kit sprite image IN.png -o OUT.bmp [--mask]\n"
    "       tavolle-kit sprite ani SHEET.png LAYOUT.txt -o NAME.ani\n"
    "       tavolle-kit sprite filter IN.png -o NAME.fil\n"
    "       tavolle-kit sprite show FILE [--png OUT.png]\n"
    "\n"
    "image   a 24-bit bitmap from a picture with alpha: fully transparent pixels become the\n"
    "        empty colour 0, opaque black becomes 0x000001; --mask also writes the alpha as\n"
    "        OUT-msk.fil (0 opaque, otherwise the coverage 1..255)\n"
    "ani     the sheet NAME.bmp, its mask NAME-msk.fil and the animation NAME.ani from a\n"
    "        layout of cels and motions, one statement a line ('#' starts a comment):\n"
    "          sheet NAME.bmp                       the sheet's name in the game\n"
    "          cel X Y W H [HOTX HOTY]              one cel\n"
    "          grid X Y W H COLUMNS ROWS [HOTX HOTY]  cels row by row\n"
    "          motion CEL:TICKS FIRST-LAST:TICKS ...  one motion's key frames\n"
    "filter  an 800 x 600 fade filter from a grey picture: lighter parts change first\n"
    "show    the size of a picture, mask, filter or animation as the game reads it;\n"
    "        --png writes what the game decoded (masks as grey, sprites with their mask)\n";

// kSprite and run refer to each other, so one of them has to be declared ahead.
int run(Args args);
const Subcommand kSprite{"sprite", "make and check pictures, masks, animations and filters", kUsage,
                         run};

// Each making action gets its words, the file of its -o and the picture its first word names.
int image(const Words& w, const std::string& out, const platform::DecodedPicture& picture) {
    std::string error;
    const bool mask = w.flag("--mask");
    if (!writeSprite(spriteFromPicture(picture), out, mask, error)) return fail(error);
    std::cout << out << ": " << picture.width << " x " << picture.height << " 24-bit bitmap"
              << (mask ? ", mask " + maskPathOf(out).string() : std::string()) << '\n';
    return 0;
}

int ani(const Words& w, const std::string& output, const platform::DecodedPicture& picture) {
    std::string error;
    auto text = platform::readWholeFileHost(w.files[1]);
    if (!text) return fail("cannot read " + inQuotes(w.files[1]));
    auto layout = parseLayout({reinterpret_cast<const char*>(text->data()), text->size()}, error);
    if (!layout) return fail(w.files[1] + ": " + error);
    // A cel lies inside the sheet when cutting it to the sheet's bounds changes nothing. On a
    // sheet 100 wide, a cel at x 90 with width 20 spans 90 to 110, is cut to 90 to 100, and is
    // refused.
    const Rect sheetBounds{0, 0, picture.width, picture.height};
    for (std::size_t i = 0; i < layout->cels.size(); ++i) {
        const CelRecord& c = layout->cels[i];
        if (intersect(sheetBounds, {c.x, c.y, c.x + c.w, c.y + c.h}) !=
            Rect{c.x, c.y, c.x + c.w, c.y + c.h})
            return fail("cel " + std::to_string(i) + " (" + std::to_string(c.x) + " " +
                        std::to_string(c.y) + " " + std::to_string(c.w) + " " +
                        std::to_string(c.h) + ") reaches outside the sheet, which is " +
                        std::to_string(picture.width) + " x " + std::to_string(picture.height));
    }

    const fs::path out = output;
    fs::path sheet = out;
    sheet.replace_extension(".bmp");
    // Without a sheet statement the bitmap takes the animation's name: walk.ani goes with
    // walk.bmp.
    const std::string sheetName = layout->sheet.value_or(sheet.filename().string());
    if (sheetName.find_first_of("/\\") != std::string::npos)
        return fail("the sheet '" + sheetName +
                    "' must be a bare file name: the game finds it by name");
    // Just the last part of the path is replaced, so the sheet lands beside the animation:
    // out/walk.ani with the sheet hero.bmp writes out/hero.bmp.
    if (layout->sheet) sheet.replace_filename(*layout->sheet);
    // The name is stored in the animation as GBK, so the limit applies to the converted bytes.
    const auto gbkName = platform::utf8ToGbk(sheetName);
    if (!gbkName || gbkName->size() > kAniMaxSheetName)
        return fail("the sheet name '" + sheetName + "' must fit " +
                    std::to_string(kAniMaxSheetName) + " bytes in GBK");
    const std::vector<std::uint8_t> file = EncodeAnimation(*gbkName, layout->cels, layout->motions);
    // The layout and name checks are done by now, so a mistake in them leaves no files behind. The
    // sheet and its mask go first, and the animation that names the sheet is not written if they
    // fail.
    if (!writeSprite(spriteFromPicture(picture), sheet, true, error)) return fail(error);
    if (!platform::writeFileAtomicHost(out, file)) return fail("cannot write " + inQuotes(out));
    std::cout << out.string() << ": " << layout->cels.size() << " cels, " << layout->motions.size()
              << " motions on " << sheet.string() << '\n';
    return 0;
}

int filter(const Words& w, const std::string& out, const platform::DecodedPicture& picture) {
    if (picture.width != kFilterWidth || picture.height != kFilterHeight)
        return fail(inQuotes(w.files[0]) + " is " + std::to_string(picture.width) + " x " +
                    std::to_string(picture.height) +
                    "; a fade filter covers the screen, 800 x 600");
    // One byte per pixel and no header, 800 * 600 = 480000 bytes; the size test above ensures the
    // picture has a pixel for each.
    std::vector<std::uint8_t> map(std::size_t(kFilterWidth) * kFilterHeight);
    for (std::size_t i = 0; i < map.size(); ++i) {
        const std::uint8_t* p = &picture.rgba[4 * i];
        // Grey is the plain mean of red, green and blue, and alpha is ignored. The sum is an int
        // and cannot wrap: 255 + 128 + 1 = 384 gives 128.
        map[i] = static_cast<std::uint8_t>((p[0] + p[1] + p[2]) / 3);
    }
    if (!platform::writeFileAtomicHost(out, map)) return fail("cannot write " + inQuotes(out));
    std::cout << out << ": 800 x 600 fade filter\n";
    return 0;
}

// One row of the action table. It holds what run needs to check a command line before calling the
// action, so the actions can rely on their words being there.
struct SpriteAction {
    std::string_view name;
    std::size_t words;      // how many file names it takes before the options
    std::string_view needs; // the usage message when they do not fit
    int (*make)(const Words&, const std::string& out,
                const platform::DecodedPicture&); // null: show
};

constexpr SpriteAction kActions[] = {
    {"image", 1, "image needs IN.png and -o OUT.bmp", image},
    {"ani", 2, "ani needs SHEET.png, LAYOUT.txt and -o NAME.ani", ani},
    {"filter", 1, "filter needs IN.png and -o NAME.fil", filter},
    {"show", 1, "show needs exactly one file", nullptr},
};

int run(Args args) {
    if (args.empty()) return usageError(kSprite, "which of image, ani, filter or show?");
    const SpriteAction* action = nullptr;
    for (const SpriteAction& a : kActions)
        if (a.name == args[0]) action = &a;
    if (!action) return usageError(kSprite, "unknown action '" + args[0] + "'");
    std::string error;
    // A making action must have its -o, while show takes an optional --png; both end up in out.
    const std::string_view output = action->make ? "-o" : "--png";
    // --mask is accepted for image alone, so the other actions refuse it as an unknown option.
    auto words = action->name == "image" ? splitWords(args.subspan(1), {output}, {"--mask"}, error)
                                         : splitWords(args.subspan(1), {output}, {}, error);
    if (!words) return usageError(kSprite, error);
    const std::optional<std::string> out = words->value(output);
    // The count must match exactly: ani with a sheet but no layout stops here, which is why ani
    // can use files[1] unchecked.
    if (words->files.size() != action->words || (action->make && !out))
        return usageError(kSprite, std::string(action->needs));
    // show has to leave here, because it has no make to call and its file may be a mask or an
    // animation that readPicture is not meant for.
    if (!action->make) return showFile(words->files[0], out);
    auto picture = readPicture(words->files[0], error);
    if (!picture) return fail(error);
    return action->make(*words, *out, *picture);
}

// Defined after kSprite, since objects in one file are initialised in the order of their
// definitions.
const Registration registration{kSprite};

} // namespace
} // namespace tavolle::kit
