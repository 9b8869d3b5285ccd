// tavolle-kit text: renders a line of text the way the game shows it, so that an author can
// check a face, a size and the text styles.

#include "persist/config.h"
#include "platform/font.h"
#include "platform/gbk.h"
#include "platform/picture_decoder.h"
#include "text/text_preview.h"
#include "tools/kit/sprite_picture.h"
#include "tools/kit/subcommand.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <optional>

namespace tavolle::kit {
namespace {

constexpr std::string_view kUsage =
    "usage: tavolle-kit text render TEXT -o OUT.png [--size N] [--height N] [--style LIST]\n"
    "                               [--face NAME] [--colour RRGGBB] [--background RRGGBB]\n"
    "\n"
    "render  draws TEXT (UTF-8) on one line as the game draws shown text and writes it as a\n"
    "        PNG; it says which installed face drew it\n"
    "        --size N        the cell of a Chinese character in pixels (default 20; the game\n"
    "                        uses 14, 20 and 28)\n"
    "        --height N      the font's cell height (default: the size)\n"
    "        --style LIST    comma-separated: shadow, border or plain; gradient or flat;\n"
    "                        bold or normal (default border,gradient,normal, the game's own)\n"
    "        --face NAME     the face (default the game's built-in face)\n"
    "        --colour, --background  the text and the ground (default FFFFFF on 000000)\n";

int run(Args args);
const Subcommand kText{"text", "render a line of text the way the game does", kUsage, run};

// Reads the pixel count of --size and --height. The whole word must be the number: from_chars
// stops at the first character it cannot use, so 20px leaves end short of the word's end and is
// refused. An empty word or a number too big for int comes back as an error, and 0 or 257 falls
// outside the range.
std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0 || value > 256)
        return std::nullopt;
    return value;
}

// Reads exactly six hexadecimal digits, so FF8000 becomes 0xFF8000. The length test refuses short
// forms such as F80, which from_chars alone would accept; a leading # or 0x fails because
// from_chars takes no prefix.
std::optional<Pixel> colour(std::string_view text) {
    Pixel value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size() || text.size() != 6)
        return std::nullopt;
    return value;
}

// Applies one word of a --style list; false for a word that is none of them.
bool applyStyle(std::string_view word, TextStyle& style) {
    struct Word {
        std::string_view name;
        void (*apply)(TextStyle&);
    };
    // A word sets one field and leaves the others, so shadow,bold keeps the gradient setting the
    // style came in with. The lambdas capture nothing and so convert to plain function pointers,
    // which lets the table be constexpr.
    static constexpr Word kWords[] = {
        {"shadow", [](TextStyle& s) { s.decoration = DecorationShadow; }},
        {"border", [](TextStyle& s) { s.decoration = DecorationBorder; }},
        {"plain", [](TextStyle& s) { s.decoration = DecorationNone; }},
        {"gradient", [](TextStyle& s) { s.gradient = true; }},
        {"flat", [](TextStyle& s) { s.gradient = false; }},
        {"bold", [](TextStyle& s) { s.bold = true; }},
        {"normal", [](TextStyle& s) { s.bold = false; }},
    };
    for (const Word& w : kWords) {
        if (w.name == word) {
            w.apply(style);
            return true;
        }
    }
    return false;
}

// Applies the words from left to right, so of two that set the same field the later wins:
// shadow,plain ends with no decoration. An empty list changes nothing. An empty word between two
// commas fails, while one trailing comma passes because the list is empty by then. On failure the
// words before the bad one have already been applied.
bool applyStyles(std::string_view list, TextStyle& style) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (!applyStyle(list.substr(0, comma), style)) return false;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return true;
}

int render(Args args) {
    // Fills the global config, whose faceName is read for the closing report even when no --face
    // was given.
    SetConfigDefaults(config);
    LinePreview preview;
    preview.style = CurrentTextStyle();
    std::optional<std::string> text, face;
    std::string out;
    std::optional<int> height;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // An option that stands last without its value fails the hasValue tests and ends at the
        // unexpected argument error. A value that is there is taken as it stands, even if it
        // starts with a dash.
        const bool hasValue = i + 1 < args.size();
        if (word == "-o" && hasValue) {
            out = args[++i];
        } else if (word == "--size" && hasValue) {
            const auto n = number(args[++i]);
            if (!n) return usageError(kText, "--size takes a number of pixels from 1 to 256");
            preview.cellSize = *n;
        } else if (word == "--height" && hasValue) {
            height = number(args[++i]);
            if (!height)
                return usageError(kText, "--height takes a number of pixels from 1 to 256");
        } else if (word == "--style" && hasValue) {
            if (!applyStyles(args[++i], preview.style))
                return usageError(kText, "unknown style in '" + args[i] + "'");
        } else if (word == "--face" && hasValue) {
            face = args[++i];
        } else if ((word == "--colour" || word == "--background") && hasValue) {
            const auto c = colour(args[++i]);
            if (!c) return usageError(kText, word + " takes a colour as RRGGBB");
            (word == "--colour" ? preview.colour : preview.background) = *c;
        } else if (!text && !word.starts_with('-')) {
            // A second free word finds text already set and is refused, so a text with spaces must
            // be quoted in the shell.
            text = word;
        } else {
            return usageError(kText, "unexpected argument '" + word + "'");
        }
    }
    if (!text || out.empty()) return usageError(kText, "render needs TEXT and -o OUT.png");
    // Settled after the loop so that --size and --height may come in either order.
    preview.fontHeight = height.value_or(preview.cellSize);

    const std::optional<std::string> gbkText = platform::utf8ToGbk(*text);
    if (!gbkText) return fail("the text holds a character GBK cannot hold");
    if (face) {
        const std::optional<std::string> gbkFace = platform::utf8ToGbk(*face);
        // The array must keep a zero byte at its end, so a name that would fill it exactly is
        // refused as well.
        if (!gbkFace || gbkFace->size() >= sizeof config.faceName)
            return fail("the face name must be GBK and at most 31 bytes");
        // Clearing the whole array first removes the tail of a longer default name and supplies
        // the ending zero that memcpy does not write.
        std::memset(config.faceName, 0, sizeof config.faceName);
        std::memcpy(config.faceName, gbkFace->data(), gbkFace->size());
    }

    // A PNG is made only of a picture the game's decoder would read back.
    const LineSize size = RenderedLineSize(*gbkText, preview);
    // The sides are compared before the area, so the product is computed just for sides within the
    // limit. The check comes before RenderLine, so an oversized line is refused from its
    // measurements alone.
    if (size.width > platform::kMaxPictureSide || size.height > platform::kMaxPictureSide ||
        size.width * size.height > platform::kMaxPicturePixels)
        return fail("the line would be a picture of " + std::to_string(size.width) + " x " +
                    std::to_string(size.height) + " pixels, more than the " +
                    std::to_string(platform::kMaxPictureSide) +
                    " a side a picture may have; render a shorter text or a smaller --size");
    const Surface picture = RenderLine(*gbkText, preview);
    if (picture.empty()) return fail("there is not enough memory for the picture");
    std::string error;
    if (!writePng(out, picture.width(), picture.height(), OpaqueRgba(picture), error))
        return fail(error);
    const std::string asked(config.faceName, strnlen(config.faceName, sizeof config.faceName));
    const std::string used = platform::fontService().resolvedFace(asked);
    std::cout << out << ": " << picture.width() << " x " << picture.height() << ", face "
              << (used.empty() ? "(none installed)" : platform::gbkToUtf8(used));
    // Both names are still GBK here, so they can be compared byte for byte; they are converted for
    // printing alone.
    if (used != asked) std::cout << " standing in for " << platform::gbkToUtf8(asked);
    std::cout << '\n';
    return 0;
}

constexpr Action kActions[] = {{"render", render}};
int run(Args args) {
    return runAction(kText, args, kActions);
}

const Registration registration{kText};

} // namespace
} // namespace tavolle::kit
