/*
 * Turns recipe tables into game files: each picture, animation, standing picture, gaiji or filter
 * is painted on a canvas, encoded and written to the stage. One ArtMaker does this for all recipe
 * files. Its definitions step fills the shared palette and figures, and its products step then
 * looks colours and figures up there while painting. Pictures marked "keep" also go into that
 * shared context, so the order of entries matters. Bad entries are reported to the problems list
 * and the work goes on, so one run can show many mistakes.
 */
#include "tools/demo_gen/art_recipes.h"

#include "graphics/animation_writer.h"
#include "tools/demo_gen/art_context.h"
#include "tools/demo_gen/icons.h"
#include "tools/demo_gen/named.h"
#include "tools/demo_gen/picture_files.h"

#include <charconv>
#include <cmath>

namespace tavolle::demo {
namespace {

using toml_reader::Fields;
using toml_reader::Problems;

// Cuts at the last dot only, so "a.b.bmp" gives "a.b". Without a dot rfind returns npos and substr
// keeps the whole name.
std::string stem(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return std::string(name.substr(0, dot));
}
// HALL.bmp gives HALL-msk.fil. Stand builds the same ending by hand, so a change here has to be
// made there too.
std::string maskNameOf(std::string_view picture) {
    return stem(picture) + "-msk.fil";
}

// The names a recipe may write for its edge. The message in edgeOf lists them again, so a new name
// belongs in both places.
std::optional<Edge> edgeNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, Edge> kEdges[] = {{"opaque", Edge::Opaque},
                                                                   {"keyed", Edge::Keyed},
                                                                   {"additive", Edge::Additive},
                                                                   {"masked", Edge::Masked}};
    return byName(kEdges, name);
}

// "CEL:TICKS ..." with CEL a number or a range FIRST-LAST; nullopt when it does not read.
std::optional<MotionKeys> parseMotion(std::string_view text, int cels) {
    // With four cels, "0:5 2-3:4" gives {0,5}, {2,4}, {3,4}: a range gives the full duration to
    // each of its cels and does not divide it.
    MotionKeys keys;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        // The last word has no space after it. Without the npos case, space + 1 would wrap to 0,
        // the text would never get shorter and the loop would not end.
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        // Doubled or leading spaces give empty words. A blank text therefore yields an empty key
        // list, not nullopt.
        if (word.empty()) continue;
        const std::size_t colon = word.find(':'), dash = word.find('-');
        if (colon == std::string_view::npos) return std::nullopt;
        int first = 0, last = 0, ticks = 0;
        const std::string_view range = word.substr(0, colon), duration = word.substr(colon + 1);
        // from_chars stops at the first character that does not fit, so the check on end is what
        // refuses "5x". Empty text and numbers too large for an int come back as errors.
        auto number = [](std::string_view s, int& out) {
            const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
            return error == std::errc() && end == s.data() + s.size();
        };
        if (!number(duration, ticks) || ticks < 0) return std::nullopt;
        // Only a dash before the colon makes a range. In "3:-5" the dash belongs to the duration,
        // which was already refused as negative.
        if (dash != std::string_view::npos && dash < colon) {
            if (!number(range.substr(0, dash), first) || !number(range.substr(dash + 1), last))
                return std::nullopt;
        } else if (!number(range, first)) {
            return std::nullopt;
        } else {
            last = first;
        }
        // Keys that get past this line name cels that exist, and a reversed range such as 3-1 is
        // refused instead of giving no keys.
        if (first < 0 || last < first || last >= cels) return std::nullopt;
        for (int c = first; c <= last; ++c)
            keys.push_back({c, ticks});
    }
    return keys;
}

// Holds what must outlive a single recipe file. The same object is handed every file, so colours,
// figures and kept pictures gather in context_.
class ArtMaker {
  public:
    explicit ArtMaker(Stage& stage) : stage_(stage) {}

    // The palette has to come before the figures, because figure resolves "@name" colours through
    // context_ at once. A name defined again replaces the earlier colour.
    void definitions(const toml::table& doc, Problems& problems) {
        if (const toml::node* palette = doc.get("palette")) {
            if (const toml::table* t = palette->as_table()) {
                for (const auto& [key, value] : *t) {
                    const auto text = value.value<std::string>();
                    // parseColour gets no context, so a palette entry cannot point at another
                    // entry by "@name".
                    const auto colour = text ? parseColour(*text) : std::nullopt;
                    if (!colour)
                        problems.at(value, "the palette's " + std::string(key.str()) +
                                               " must be \"#RRGGBB\" or \"#RRGGBBAA\"");
                    else
                        context_.palette[std::string(key.str())] = *colour;
                }
            }
        }
        if (const toml::node* figures = doc.get("figure")) {
            if (const toml::array* list = figures->as_array())
                for (const toml::node& item : *list)
                    if (const toml::table* t = item.as_table()) figure(*t, problems);
        }
    }

    // The kinds are made in this fixed order, whatever their order in the file. An animation can
    // thus draw on any picture its file keeps, while a picture can use only those kept before it.
    // The palette and figures were read by definitions and are merely accepted here.
    void products(const toml::table& doc, Problems& problems) {
        Fields top(doc, "an art recipe", problems);
        top.accept("palette");
        top.accept("figure");
        for (const toml::table* t : top.tables("picture"))
            picture(*t, problems);
        for (const toml::table* t : top.tables("animation"))
            animation(*t, problems);
        for (const toml::table* t : top.tables("stand"))
            stand(*t, problems);
        for (const toml::table* t : top.tables("gaiji"))
            gaiji(*t, problems);
        for (const toml::table* t : top.tables("filter"))
            filter(*t, problems);
    }

  private:
    // Starts from the default FigureStyle and overwrites only what the recipe gives, so a colour
    // that is left out or does not read keeps its default. A later figure with the same id
    // replaces the earlier one.
    void figure(const toml::table& t, Problems& problems) {
        Fields f(t, "a figure", problems);
        const std::string id = f.text("id").value_or("");
        if (id.empty()) problems.at(t, "a figure needs its id");
        FigureStyle s;
        // Pairs each key with the address of the field it sets, so one loop reads all the colours.
        // A new colour field needs its pair here or recipes cannot set it.
        for (auto [key, colour] :
             {std::pair{"skin", &s.skin}, std::pair{"hair", &s.hair}, std::pair{"eyes", &s.eyes},
              std::pair{"top", &s.top}, std::pair{"accent", &s.accent},
              std::pair{"bottom", &s.bottom}, std::pair{"legs", &s.legs},
              std::pair{"shoes", &s.shoes}, std::pair{"ornament", &s.ornament}})
            if (auto c = colourOf(f, key, context_)) *colour = *c;
        if (auto h =
                named(f, "hair_style", hairStyleNamed, "long, bob, ponytail, twintails or short"))
            s.hairStyle = *h;
        if (auto o = named(f, "outfit", outfitNamed, "apron, jacket or dress")) s.outfit = *o;
        context_.figures[id] = s;
    }

    // The fallback differs by caller: pictures are opaque unless told otherwise, animations are
    // masked.
    Edge edgeOf(Fields& f, Edge fallback) {
        return named(f, "edge", edgeNamed, "opaque, keyed, additive or masked").value_or(fallback);
    }

    void write(std::string_view archive, std::string_view name,
               const std::vector<std::uint8_t>& bytes) {
        stage_.write(archive, name, bytes);
    }

    // Runs the whole recipe once per word of eachWord, with a new Fields carrying that word. An
    // entry that fails for one word is skipped and the next word is still tried.
    void picture(const toml::table& t, Problems& problems) {
        for (const std::string& word : eachWord(t, problems)) {
            Fields f(t, "a picture", problems, word);
            f.accept("each");
            const std::string name = f.text("name").value_or(""),
                              archive = f.text("archive").value_or("");
            const auto size = f.integers("size", 2, 2, 1, 8192);
            const Edge edge = edgeOf(f, Edge::Opaque);
            const Rgba background = colourOf(f, "background", context_).value_or(rgb(0));
            const bool keep = f.boolean("keep").value_or(false);
            const auto thumbnail = f.text("thumbnail");
            if (name.empty() || archive.empty() || !size) {
                problems.at(t, "a picture needs its name, archive and size = [width, height]");
                continue;
            }
            // Only an opaque picture is painted onto its background. For the other edges the
            // canvas starts from Rgba{} and the background is passed to the encoder instead, so it
            // does not mix with the painted layers.
            Canvas canvas{int((*size)[0]), int((*size)[1]),
                          edge == Edge::Opaque ? background : Rgba{}};
            paintLayers(canvas, f, context_);
            const PictureFiles files = encodePicture(canvas, edge, background);
            write(archive, name, files.bitmap);
            if (edge == Edge::Masked) write(archive, maskNameOf(name), files.mask);
            if (thumbnail) {
                // The thumbnail of a scene, as the albums show it.
                Canvas small(133, 100);
                // The whole picture is squeezed into the thumbnail: at 800x600 each small pixel
                // averages about 6 by 6 source pixels. Other proportions are stretched, not
                // cropped.
                small.drawScaled(canvas, 0, 0, 133, 100);
                write("Thumbnail", *thumbnail, encodePicture(small, Edge::Opaque).bitmap);
            }
            // Moving empties the canvas, so this must stay after the encoding and the thumbnail.
            // The key is the full name with its extension, which is how later layers have to ask
            // for it.
            if (keep) context_.pictures[name] = std::move(canvas);
        }
    }

    void animation(const toml::table& t, Problems& problems) {
        for (const std::string& word : eachWord(t, problems))
            animationOnce(t, problems, word);
    }

    // Makes one animation for one word: first the cels, then the motions that refer to them, then
    // the packed sheet and the files. The motions cannot be read earlier, since their cel numbers
    // are checked against the number of cels made.
    void animationOnce(const toml::table& t, Problems& problems, const std::string& word) {
        Fields f(t, "an animation", problems, word);
        f.accept("each");
        const std::string name = f.text("name").value_or(""),
                          archive = f.text("archive").value_or("");
        // For WALK.ani the defaults are WALK.bmp for the sheet and WALK-msk.fil for the mask. The
        // mask follows the animation's name even when the recipe names another sheet.
        const std::string sheetName = f.text("sheet").value_or(stem(name) + ".bmp");
        const Edge edge = edgeOf(f, Edge::Masked);
        const std::string maskName = f.text("mask").value_or(maskNameOf(name));
        if (name.empty() || archive.empty())
            problems.at(t, "an animation needs its name and archive");

        std::vector<SheetCel> cels;
        for (const toml::table* cel : f.tables("cels")) {
            // A cel repeats over its own list, or takes the animation's word.
            std::vector<std::string> words = eachWord(*cel, problems);
            if (!cel->contains("each")) words = {word};
            // Cels are numbered in the order made here: a first entry with three words gives cels
            // 0 to 2 and the next entry starts at 3. A cel skipped for its size shifts the numbers
            // after it.
            for (const std::string& celWord : words) {
                Fields c(*cel, "a cel", problems, celWord);
                c.accept("each");
                const auto size = c.integers("size", 2, 2, 1, 4096);
                // The hot spot may lie outside the cel, hence the negative range. Left out, it is
                // the top-left corner.
                const auto hot =
                    c.integers("hot", 2, 2, -4096, 4096).value_or(std::vector<long long>{0, 0});
                if (!size) {
                    problems.at(*cel, "a cel needs its size = [width, height]");
                    continue;
                }
                SheetCel made{Canvas(int((*size)[0]), int((*size)[1])), int(hot[0]), int(hot[1])};
                paintLayers(made.picture, c, context_);
                cels.push_back(std::move(made));
            }
        }
        std::vector<MotionKeys> motions;
        if (const toml::node* list = f.node("motions")) {
            for (const std::string& text :
                 f.texts("motions").value_or(std::vector<std::string>{})) {
                auto keys = parseMotion(text, int(cels.size()));
                if (!keys)
                    problems.at(*list,
                                "the motion '" + text +
                                    "' must read CEL:TICKS or FIRST-LAST:TICKS with cels 0.." +
                                    std::to_string(cels.size() - 1));
                else
                    motions.push_back(std::move(*keys));
            }
        }
        if (cels.empty() || motions.empty()) {
            problems.at(t, "an animation needs cels and motions");
            return;
        }
        // The picture and the cel records must come from the same packing, because the animation
        // finds its cels in the sheet through these records.
        const Sheet sheet = packSheet(cels);
        const PictureFiles files = encodePicture(sheet.picture, edge);
        const auto ani = EncodeAnimation(sheetName, sheet.cels, motions);
        if (ani.empty())
            problems.at(t, "the sheet name '" + sheetName + "' is too long for an animation");
        write(archive, name, ani);
        write(archive, sheetName, files.bitmap);
        if (edge == Edge::Masked) write(archive, maskName, files.mask);
    }

    // A character's standing picture in the stand set, its expressions and its faces: the body
    // (one cel, hot spot at the top centre), the mask of the composed picture (the body's
    // outline), one overlay per expression (as large as the body, empty but for the face, so it
    // sits at the body's top-left corner) and one face portrait per expression in the face set.
    void stand(const toml::table& t, Problems& problems) {
        Fields f(t, "a standing picture", problems);
        const std::string id = f.text("figure").value_or(""),
                          prefix = f.text("prefix").value_or("");
        const int width = int(f.integer("width", 320, 16, 800)),
                  height = int(f.integer("height", 560, 16, 600));
        const auto expressions =
            f.texts("expressions").value_or(std::vector<std::string>{"NORMAL"});
        // Figures are read in the definitions step, so a figure may stand below this entry in the
        // same file.
        const auto figure = context_.figures.find(id);
        const Rgba backdrop = colourOf(f, "backdrop", context_).value_or(rgb(0xF6E7DA));
        if (figure == context_.figures.end() || prefix.empty()) {
            problems.at(
                t, "a standing picture needs a figure made before it and a prefix for its files");
            return;
        }
        // The feet stand at the middle of the bottom edge, and the figure is 4 pixels shorter than
        // the canvas: 556 for the default height of 560. Body, expressions and face box share both
        // values, which is what makes the faces fit the body.
        const Point foot{width / 2.f, float(height)};
        const float figureHeight = height - 4.f;
        Canvas body(width, height);
        paintFigure(body, figure->second, Expression::Normal, foot, figureHeight);
        const PictureFiles bodyFiles = encodeOverBlackWithMask(body);
        write("Stand", prefix + "_BODY.bmp", bodyFiles.bitmap);
        write("Stand", prefix + "-msk.fil", bodyFiles.mask);
        // One record covers the whole picture, with its hot spot at half the width and y 0, so
        // (160, 0) at the default width. The motion below is a single key: cel 0 for one tick.
        const std::vector<CelRecord> cel = {{0, 0, width, height, width / 2, 0}};
        write("Stand", prefix + "_BODY.ani",
              EncodeAnimation(prefix + "_BODY.bmp", cel, std::vector<MotionKeys>{{{0, 1}}}));

        const Box face = faceBox(foot, figureHeight);
        for (const std::string& name : expressions) {
            const auto expression = expressionNamed(name);
            if (!expression) {
                problems.at(t, "unknown expression '" + name + "'");
                continue;
            }
            // The whole figure is painted again with the expression, then only its face box is
            // copied onto a clear canvas of the same size. Crop and draw cut the box's corner to
            // whole pixels in the same way, so the face does not shift against the body.
            Canvas look(width, height);
            paintFigure(look, figure->second, *expression, foot, figureHeight);
            Canvas overlay(width, height);
            overlay.draw(
                look.crop(int(face.left), int(face.top), int(face.width()), int(face.height())),
                int(face.left), int(face.top));
            write("Stand", prefix + "_" + name + ".bmp",
                  encodePicture(overlay, Edge::Keyed).bitmap);

            // The portrait: the head of a larger figure over a soft backdrop.
            Canvas portrait(100, 100);
            fill(portrait, *roundBox({0, 0, 100, 100}, 0),
                 Paint::radial({50, 40}, 80, {{0, shade(backdrop, 0.5f)}, {1, backdrop}}));
            constexpr float kPortraitHeight = 440,
                            kHeadCentre = 130; // in the figure's units of 1000
            // Puts the centre of the head at y 52: it lies 130 * 440 / 1000 = 57.2 below the
            // crown, so the top is at -5.2 and the feet at 434.8. All but the upper part falls
            // outside the 100 pixel canvas.
            const float top = 52 - kHeadCentre * kPortraitHeight / 1000;
            paintFigure(portrait, figure->second, *expression, {50, top + kPortraitHeight},
                        kPortraitHeight);
            // Drawn last so that the frame lies over the figure. The half pixel inset runs the
            // line through the centres of the outermost pixels.
            fill(portrait, *outline(roundBox({0.5f, 0.5f, 99.5f, 99.5f}, 0), 1),
                 Paint::solid(shade(backdrop, -0.35f)));
            write("Face", "FC_" + prefix + "_" + name + ".bmp",
                  encodePicture(portrait, Edge::Opaque).bitmap);
        }
    }

    // A fade filter: a grey picture as a raw byte map, lighter parts changing first.
    void filter(const toml::table& t, Problems& problems) {
        for (const std::string& word : eachWord(t, problems)) {
            Fields f(t, "a fade filter", problems, word);
            f.accept("each");
            const std::string name = f.text("name").value_or(""),
                              archive = f.text("archive").value_or("");
            const auto size =
                f.integers("size", 2, 2, 1, 4096).value_or(std::vector<long long>{800, 600});
            // Starts black, so parts no layer covers become 0 in the map.
            Canvas canvas{int(size[0]), int(size[1]), rgb(0)};
            paintLayers(canvas, f, context_);
            std::vector<std::uint8_t> map;
            map.reserve(canvas.pixels().size());
            // One byte per pixel and no header: the default size gives 480000 bytes. The weights
            // add up to 1, so white gives 255 and pure green 150. The clamp keeps sums above 1
            // from wrapping round in the byte.
            for (const Rgba& p : canvas.pixels())
                map.push_back(std::uint8_t(std::lround(
                    std::clamp(0.3f * p.r + 0.59f * p.g + 0.11f * p.b, 0.f, 1.f) * 255)));
            // Checked after the painting, so mistakes in the layers are reported even when the
            // name or archive is missing.
            if (name.empty() || archive.empty())
                problems.at(t, "a fade filter needs its name and archive");
            else
                write(archive, name, map);
        }
    }

    // The three gaiji in their three cell sizes: grey pictures whose red is the coverage.
    void gaiji(const toml::table& t, Problems& problems) {
        Fields f(t, "a gaiji", problems);
        // The default 0 lies outside the allowed 1 to 3 and so marks a missing number, which the
        // loop below tests.
        const int number = int(f.integer("number", 0, 1, 3));
        const std::string name = f.text("icon").value_or("");
        const float scale = float(f.number("scale", 0.8, 0.1, 1));
        static constexpr std::pair<int, char> kSets[] = {{20, 'A'}, {14, 'B'}, {28, 'C'}};
        // The letter in the file name tells the cell size: number 2 gives GaijiFont02A.bmp with 20
        // pixel cells, 02B with 14 and 02C with 28. The icon is drawn anew for each size, not
        // scaled from one picture.
        for (const auto& [cell, letter] : kSets) {
            Canvas glyph(cell, cell);
            // The scale leaves a margin round the icon: at 0.8 it is 16 pixels in a cell of 20.
            const auto shape = icon(name, {cell / 2.f, cell / 2.f}, cell * scale);
            if (!shape || number == 0) {
                problems.at(t, "a gaiji needs its number (1..3) and an icon");
                return;
            }
            fill(glyph, **shape, Paint::solid(rgb(0xFFFFFF)));
            // Coverage v (0..64) is read back as (red + 3) >> 2: store 4v, at most 255.
            Canvas grey(cell, cell);
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) {
                    // Half coverage gives v 32 and red 128, and (128 + 3) >> 2 is 32 again. Full
                    // coverage gives 64, whose 256 is cut to 255, and (255 + 3) >> 2 is still 64.
                    const float v = std::round(std::clamp(glyph.at(x, y).a, 0.f, 1.f) * 64);
                    const float level = std::min(255.f, 4 * v) / 255.f;
                    grey.at(x, y) = {level, level, level, 1};
                }
            char file[32];
            std::snprintf(file, sizeof file, "GaijiFont%02d%c.bmp", number, letter);
            write("System", file, encodePicture(grey, Edge::Additive).bitmap);
        }
    }

    // Only referred to, so the stage must outlive the maker.
    Stage& stage_;
    // Filled by definitions and by kept pictures, and never cleared. Each kept canvas stays in
    // memory until the maker is gone.
    ArtContext context_;
};

} // namespace

bool makeArt(const std::vector<RecipeFile>& files, Stage& stage,
             std::vector<std::string>& problems) {
    // A single maker for the whole run is what lets one file use the colours, figures and kept
    // pictures of another.
    ArtMaker maker(stage);
    return makeFromRecipes(files, maker, problems);
}

} // namespace tavolle::demo
