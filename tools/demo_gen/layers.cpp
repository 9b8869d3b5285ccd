// The layers of an art recipe, painted one after the other. Each layer is a table with a
// `kind`; the kinds and their keys are listed in demo/README.md.

#include "tools/demo_gen/art_context.h"
#include "tools/demo_gen/icons.h"
#include "tools/demo_gen/lettering.h"
#include "tools/demo_gen/named.h"
#include "tools/demo_gen/recipe_files.h"
#include "tools/demo_gen/scenery.h"

#include <cmath>
#include <functional>

namespace tavolle::demo {

using toml_reader::Fields;
using toml_reader::Problems;

// A leading '@' sends the rest of the text to the palette, and other text goes to parseColour.
// Each failure is reported here at `where`, so callers only need a default and must not report it
// again.
std::optional<Rgba> colourFrom(const std::string& text, const toml::node& where, Problems& problems,
                               const ArtContext& context) {
    if (text.starts_with('@')) {
        if (auto it = context.palette.find(std::string_view(text).substr(1));
            it != context.palette.end())
            return it->second;
        problems.at(where, "the palette has no colour '" + text.substr(1) + "'");
        return std::nullopt;
    }
    if (auto c = parseColour(text)) return c;
    problems.at(where,
                "'" + text +
                    "' is not a colour: \"#RRGGBB\", \"#RRGGBBAA\" or \"@name\" of the palette");
    return std::nullopt;
}

// A missing key gives no colour and no report; a value that names no colour is reported by
// colourFrom and gives none either. Callers can therefore treat both cases alike with value_or.
std::optional<Rgba> colourOf(Fields& fields, std::string_view key, const ArtContext& context) {
    const toml::node* n = fields.node(key);
    if (!n) return std::nullopt;
    auto text = fields.textOf(*n, std::string(key));
    return text ? colourFrom(*text, *n, fields.problems(), context) : std::nullopt;
}

namespace {

// The names here are repeated in the message that style() passes for `blend`, so the two lists
// must change together.
std::optional<Blend> blendNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, Blend> kBlends[] = {{"over", Blend::Over},
                                                                     {"add", Blend::Add},
                                                                     {"erase", Blend::Erase},
                                                                     {"multiply", Blend::Multiply}};
    return byName(kBlends, name);
}

// Paints the layers of one recipe: the canvas, the shared context, and the offset that
// groups add to every position inside them.
class LayerPainter {
  public:
    // Both arguments are kept as references and must outlive the painter; paintLayers keeps the
    // painter on its own stack for one call.
    LayerPainter(Canvas& canvas, ArtContext& context) : canvas_(canvas), context_(context) {}

    // Paints in the order of the recipe, so a later layer covers an earlier one. groupLayer calls
    // this again with its own table, which is how groups nest, and the owner's substitute text is
    // handed down to each layer.
    void layers(Fields& owner) {
        for (const toml::table* layer : owner.tables("layers"))
            paint(*layer, owner.problems(), owner.substitute());
    }

  private:
    using Kind = void (LayerPainter::*)(Fields&);

    void paint(const toml::table& layer, Problems& problems, const std::string& substitute) {
        Fields f(layer, "a layer", problems, substitute);
        const auto kind = f.text("kind");
        if (!kind) {
            problems.at(layer, "a layer needs its kind");
            return;
        }
        // The shape kinds share shapeLayer, and shapeOf later tells them apart by kind_. A new
        // kind needs an entry here and in the message below; a new shape also needs its own branch
        // in shapeOf, whose last case takes whatever is left as an icon.
        static const std::pair<std::string_view, Kind> kKinds[] = {
            {"box", &LayerPainter::shapeLayer},       {"circle", &LayerPainter::shapeLayer},
            {"ellipse", &LayerPainter::shapeLayer},   {"polygon", &LayerPainter::shapeLayer},
            {"line", &LayerPainter::shapeLayer},      {"curve", &LayerPainter::shapeLayer},
            {"ring", &LayerPainter::shapeLayer},      {"icon", &LayerPainter::shapeLayer},
            {"text", &LayerPainter::textLayer},       {"stars", &LayerPainter::starsLayer},
            {"clouds", &LayerPainter::cloudsLayer},   {"hills", &LayerPainter::hillsLayer},
            {"skyline", &LayerPainter::skylineLayer}, {"noise", &LayerPainter::noiseLayer},
            {"rays", &LayerPainter::raysLayer},       {"picture", &LayerPainter::pictureLayer},
            {"figure", &LayerPainter::figureLayer},   {"group", &LayerPainter::groupLayer},
        };
        for (const auto& [name, draw] : kKinds) {
            if (name == *kind) {
                // Must be set before the call, because points() and shapeOf() read it. Layers
                // inside a group overwrite it, which does no harm as groupLayer does not read it
                // afterwards.
                kind_ = *kind;
                (this->*draw)(f);
                return;
            }
        }
        problems.at(
            layer,
            "unknown layer kind '" + *kind +
                "' (box, circle, ellipse, polygon, line, curve, ring, icon, text, stars, clouds, "
                "hills, skyline, noise, rays, picture, figure, group)");
    }

    // --- reading ---

    Point point(Fields& f, std::string_view key, Point fallback) {
        // Only a position read from the recipe gets the group's offset: with offset (100, 50),
        // [10, 20] becomes (110, 70). The fallback is returned as it stands, so callers give it in
        // canvas coordinates.
        auto v = f.numbers(key, 2, 2, -1e5, 1e5);
        return v ? Point{float((*v)[0]) + offset_.x, float((*v)[1]) + offset_.y} : fallback;
    }
    Box box(Fields& f, std::string_view key) {
        auto v = f.numbers(key, 4, 4, -1e5, 1e5);
        // Without the key the box is as large as the whole canvas, moved by the group's offset.
        // With it, the four numbers are left, top, right and bottom, not a width and height.
        if (!v)
            return {offset_.x, offset_.y, offset_.x + canvas_.width(),
                    offset_.y + canvas_.height()};
        return {float((*v)[0]) + offset_.x, float((*v)[1]) + offset_.y, float((*v)[2]) + offset_.x,
                float((*v)[3]) + offset_.y};
    }
    // All or nothing: one bad point empties the whole list, so no shape is built from the points
    // that happened to be readable. Callers check the size of the result before using it.
    std::vector<Point> points(Fields& f, std::string_view key) {
        std::vector<Point> out;
        const toml::node* n = f.node(key);
        const toml::array* list = n ? n->as_array() : nullptr;
        if (!list) {
            // With no value to point at, the report goes to the layer's table. The cast gives both
            // arms of the conditional the same node type.
            f.problems().at(n ? *n : static_cast<const toml::node&>(f.table()),
                            "a " + kind_ + " needs its " + std::string(key) + " = [[x, y], ...]");
            return out;
        }
        for (const toml::node& item : *list) {
            const toml::array* pair = item.as_array();
            if (!pair || pair->size() != 2) {
                f.problems().at(item, "each point must be [x, y]");
                return {};
            }
            const auto x = f.numberOf((*pair)[0], "x", -1e5, 1e5),
                       y = f.numberOf((*pair)[1], "y", -1e5, 1e5);
            if (!x || !y) return {};
            out.push_back({float(*x) + offset_.x, float(*y) + offset_.y});
        }
        return out;
    }
    std::vector<Stop> stops(Fields& f, const toml::node& where,
                            const std::vector<std::string>& colours) {
        std::vector<Stop> out;
        // Positions spread evenly from 0 to 1: three colours land at 0, 0.5 and 1, and a single
        // one at 0. A colour that cannot be read is dropped, but the others keep their places
        // because the position comes from the index in the full list.
        for (std::size_t i = 0; i < colours.size(); ++i)
            if (auto c = colourFrom(colours[i], where, f.problems(), context_))
                out.push_back(
                    {colours.size() > 1 ? float(i) / float(colours.size() - 1) : 0.f, *c});
        return out;
    }
    // colour = "...", gradient = [...] or { direction, stops }, or radial = { at, radius, stops }.
    Paint paint(Fields& f, Box bounds, Rgba fallback = rgb(0xFFFFFF)) {
        // The first of colour, gradient and radial that is present decides, and the fallback is
        // used when none is. A colour that cannot be read falls through to the keys after it.
        if (auto c = colourOf(f, "colour", context_)) return Paint::solid(*c);
        if (const toml::node* n = f.node("gradient")) {
            std::vector<std::string> colours;
            std::string direction = "down";
            if (const toml::table* t = n->as_table()) {
                Fields g(*t, "a gradient", f.problems(), f.substitute());
                direction = g.text("direction").value_or("down");
                colours = g.texts("stops").value_or(std::vector<std::string>{});
            } else if (auto list = f.texts("gradient")) {
                colours = *list;
            }
            const Point a{bounds.left, bounds.top};
            // The line runs along an edge of the bounds. For bounds from (10, 20) to (110, 70),
            // "down" goes from (10, 20) to (10, 70) and "right" from (10, 20) to (110, 20); "up"
            // and "left" are the same lines with their ends exchanged.
            Point from = a, to{bounds.left, bounds.bottom};
            if (direction == "up") std::swap(from, to);
            if (direction == "right") to = {bounds.right, bounds.top};
            // The comma keeps both assignments under the one `if`; a semicolon in its place would
            // set `to` for every direction.
            if (direction == "left") from = {bounds.right, bounds.top}, to = a;
            if (direction != "down" && direction != "up" && direction != "right" &&
                direction != "left")
                f.problems().at(*n, "a gradient runs down, up, right or left");
            // An unknown direction is reported but still painted as "down", so mistakes in the
            // stops are found in the same run.
            auto s = stops(f, *n, colours);
            if (s.empty()) f.problems().at(*n, "a gradient needs its stops = [\"#...\", ...]");
            return Paint::linear(from, to, std::move(s));
        }
        if (const toml::table* t = f.subtable("radial")) {
            Fields r(*t, "a radial gradient", f.problems(), f.substitute());
            // A given `at` is moved by the group's offset in point(). The default is the middle of
            // the bounds, which are already canvas coordinates and must not be moved again.
            const Point c = point(
                r, "at", {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2});
            // The default is half the longer side, so bounds of 200 by 100 get a radius of 100.
            const float radius =
                float(r.number("radius", std::max(bounds.width(), bounds.height()) / 2, 0.1, 1e5));
            auto s = stops(f, *t, r.texts("stops").value_or(std::vector<std::string>{}));
            if (s.empty()) f.problems().at(*t, "a radial gradient needs its stops");
            return Paint::radial(c, radius, std::move(s));
        }
        return Paint::solid(fallback);
    }
    FillStyle style(Fields& f) {
        FillStyle s;
        s.softness = float(f.number("soft", 1, 0, 1000));
        s.opacity = float(f.number("opacity", 1, 0, 1));
        // Without a readable `blend` the default that FillStyle comes with stays in place.
        if (auto blend = named(f, "blend", blendNamed, "over, add, erase or multiply"))
            s.blend = *blend;
        return s;
    }

    // The optional colours are the switches: an effect is painted only when its colour is set, and
    // its other fields mean nothing otherwise.
    struct Effects {
        std::optional<Rgba> glowColour;
        float glowSize = 0, glowStrength = 1;
        bool glowOutside = false;
        std::optional<Rgba> shadowColour;
        Point shadowOffset{0, 0};
        float shadowSoft = 1;
        std::optional<Rgba> borderColour;
        float borderWidth = 0;
    };
    // Each colour gets a default as soon as its table is present, so an empty `glow = {}` already
    // turns on a white glow of size 8 and strength 0.6. Leaving the table out is the way to have
    // no effect.
    Effects effects(Fields& f) {
        Effects e;
        if (const toml::table* t = f.subtable("glow")) {
            Fields g(*t, "a glow", f.problems(), f.substitute());
            e.glowColour = colourOf(g, "colour", context_).value_or(rgb(0xFFFFFF));
            e.glowSize = float(g.number("size", 8, 0, 1000));
            e.glowStrength = float(g.number("strength", 0.6, 0, 4));
            e.glowOutside = g.boolean("outside").value_or(true);
        }
        if (const toml::table* t = f.subtable("shadow")) {
            Fields s(*t, "a shadow", f.problems(), f.substitute());
            // The offset below is a distance, so it is read with numbers() and not with point(),
            // which would add the group's position to it.
            e.shadowColour = colourOf(s, "colour", context_).value_or(straight(0, 0, 0, 0.45f));
            if (auto o = s.numbers("offset", 2, 2, -1000, 1000))
                e.shadowOffset = {float((*o)[0]), float((*o)[1])};
            e.shadowSoft = float(s.number("soft", 6, 0, 1000));
        }
        if (const toml::table* t = f.subtable("border")) {
            Fields b(*t, "a border", f.problems(), f.substitute());
            e.borderColour = colourOf(b, "colour", context_).value_or(rgb(0xFFFFFF));
            e.borderWidth = float(b.number("width", 1.5, 0, 1000));
        }
        return e;
    }

    // --- shapes ---

    std::optional<ShapePtr> shapeOf(Fields& f) {
        // Picks the shape by kind_ and returns none when the points are too few or the icon is
        // unknown. Positions come through point(), box() and points(), so the result is in canvas
        // coordinates with the group's offset included.
        if (kind_ == "box") return roundBox(box(f, "box"), float(f.number("radius", 0, 0, 1e4)));
        if (kind_ == "circle")
            return circle(point(f, "at", {}), float(f.number("radius", 10, 0, 1e5)));
        if (kind_ == "ellipse") {
            auto r = f.numbers("radii", 2, 2, 0, 1e5).value_or(std::vector<double>{10, 10});
            return ellipse(point(f, "at", {}), float(r[0]), float(r[1]));
        }
        if (kind_ == "ring")
            return outline(circle(point(f, "at", {}), float(f.number("radius", 10, 0, 1e5))),
                           float(f.number("width", 2, 0, 1e4)));
        if (kind_ == "polygon") {
            auto p = points(f, "points");
            // Fewer than three corners enclose no area. This also catches the empty list that
            // points() returns after an error.
            if (p.size() < 3) return std::nullopt;
            const float round = float(f.number("radius", 0, 0, 1e4));
            return round > 0 ? grown(polygon(std::move(p)), round) : polygon(std::move(p));
        }
        if (kind_ == "line" || kind_ == "curve") {
            auto p = points(f, "points");
            if (p.empty()) return std::nullopt;
            float w0 = 2, w1 = 2;
            // One number gives an even stroke, a pair gives its two ends their own widths: 6 sets
            // w0 and w1 to 6, while [8, 2] sets them to 8 and 2.
            if (const toml::node* n = f.node("width")) {
                if (n->is_array()) {
                    auto w = f.numbers("width", 2, 2, 0, 1e4).value_or(std::vector<double>{2, 2});
                    w0 = float(w[0]), w1 = float(w[1]);
                } else {
                    w0 = w1 = float(f.numberOf(*n, "width", 0, 1e4).value_or(2));
                }
            }
            if (kind_ == "curve") {
                if (p.size() != 3) {
                    f.problems().at(f.table(), "a curve takes three points: from, bend, to");
                    return std::nullopt;
                }
                // The three control points are replaced by points along the bend, so a curve is
                // stroked by the same code as a line.
                p = curve(p[0], p[1], p[2], 16);
            }
            return stroke(std::move(p), w0, w1);
        }
        // icon
        const auto name = f.text("name").value_or("");
        auto shape = icon(name, point(f, "at", {}), float(f.number("size", 16, 0, 1e4)));
        if (!shape)
            f.problems().at(f.table(),
                            "unknown icon '" + name + "' (" + std::string(iconNames()) + ")");
        return shape;
    }

    // Builds the shape once, reads the effects and style, then paints the shape at each place of
    // the repeat grid. The paint is read last because gradients are laid out over the bounds of
    // the finished shape.
    void shapeLayer(Fields& f) {
        auto made = shapeOf(f);
        const Effects e = effects(f);
        const FillStyle s = style(f);
        const auto highlight = colourOf(f, "highlight", context_);
        // `repeat` is columns then rows, and `step` the distance between neighbours. With repeat
        // [3, 2] and step [20, 30] the last copy is moved by (40, 30). The defaults give one copy
        // in place.
        auto count = f.integers("repeat", 2, 2, 1, 1000).value_or(std::vector<long long>{1, 1});
        auto step = f.numbers("step", 2, 2, -1e5, 1e5).value_or(std::vector<double>{0, 0});
        if (!made) { // reported already; the rest of the layer does not matter
            // The keys that paint() would read are never reached on this path, so every key of the
            // table is accepted by hand.
            for (const auto& [key, value] : f.table())
                f.accept(key.str());
            return;
        }
        const Paint p = paint(f, (*made)->bounds());
        for (long long j = 0; j < count[1]; ++j)
            for (long long i = 0; i < count[0]; ++i) {
                ShapePtr shape =
                    (i || j) ? moved(*made, float(i * step[0]), float(j * step[1])) : *made;
                const Box b = shape->bounds();
                // Each further copy reads its paint again over its own bounds, so a gradient
                // starts afresh in every copy instead of running on across the grid. A radial
                // gradient with a given `at` keeps that one centre for all copies.
                const Paint placed = (i || j) ? paint(f, b) : p;
                // Shadow and glow go first so that the shape covers them; highlight and border go
                // on top. Shadow and glow do not take the layer's style: at opacity 0.5 the body
                // and the border are halved, but the shadow keeps its full strength.
                if (e.shadowColour)
                    fill(canvas_, *moved(shape, e.shadowOffset.x, e.shadowOffset.y),
                         Paint::solid(*e.shadowColour), {e.shadowSoft, Blend::Over, 1});
                if (e.glowColour)
                    glow(canvas_, *shape, *e.glowColour, e.glowSize, e.glowStrength, e.glowOutside);
                fill(canvas_, *shape, (i || j) ? placed : p, s);
                // The sheen reaches alpha 0 at 45% of the height, 45 pixels below the top of a
                // shape 100 high. It keeps the highlight's hue at both ends, so only the
                // transparency changes.
                if (highlight) // a glassy sheen over the upper part, fading downward
                    fill(canvas_, *shape,
                         Paint::linear({b.left, b.top}, {b.left, b.top + b.height() * 0.45f},
                                       {{0, *highlight}, {1, withAlpha(*highlight, 0)}}));
                if (e.borderColour)
                    fill(canvas_, *outline(shape, e.borderWidth), Paint::solid(*e.borderColour),
                         {1, s.blend, s.opacity});
            }
    }

    // --- text ---

    void textLayer(Fields& f) {
        const std::string text = f.text("text").value_or("");
        LetterStyle ls;
        ls.size = int(f.integer("size", 20, 4, 400));
        ls.weight = int(f.integer("weight", 700, 100, 900));
        ls.spacing = int(f.integer("spacing", 0, -100, 400));
        // The default passes the offset itself, because point() does not add it to a fallback;
        // text without `at` then starts at its group's origin.
        const Point at = point(f, "at", {offset_.x, offset_.y});
        const std::string align = f.text("align").value_or("left"),
                          valign = f.text("valign").value_or("top");
        const Effects e = effects(f);
        FillStyle s = style(f);
        Rgba outlineColour;
        float outlineWidth = 0;
        if (const toml::table* t = f.subtable("outline")) {
            Fields o(*t, "an outline", f.problems(), f.substitute());
            outlineColour = colourOf(o, "colour", context_).value_or(rgb(0));
            outlineWidth = float(o.number("width", 2, 0, 50));
        }
        // Comes after the reads above, so mistakes in the style are still found for empty text.
        // The remaining keys belong to paint(), which is not called here.
        if (text.empty()) { // an empty part of a repeated recipe: nothing to write
            for (const auto& [key, value] : f.table())
                f.accept(key.str());
            return;
        }
        const Lettering l = letter(text, ls);
        float x = at.x, y = at.y;
        if (align == "centre")
            x -= l.width / 2.f;
        else if (align == "right")
            x -= float(l.width);
        else if (align != "left")
            f.problems().at(f.table(), "align is left, centre or right");
        if (valign == "middle")
            y -= l.height / 2.f;
        else if (valign == "bottom")
            y -= float(l.height);
        else if (valign != "top")
            f.problems().at(f.table(), "valign is top, middle or bottom");
        // The mask begins `pad` pixels before the cell box on both axes, so it is placed that much
        // further up and left: x = 150 with a pad of 5 puts it at 145.
        const int left = int(std::lround(x)) - l.pad, top = int(std::lround(y)) - l.pad;
        // The cell box, without the padding, so that a gradient spends its whole range on the
        // letters.
        const Box bounds{x, y, x + l.width, y + l.height};
        const Paint p = paint(f, bounds);
        if (e.shadowColour) {
            // A blurred mask has its own offset(), and subtracting it lines the blur up with the
            // letters before the shadow's shift is added.
            const Mask soft = l.mask.blurred(int(e.shadowSoft));
            fill(canvas_, soft, left - soft.offset() + int(e.shadowOffset.x),
                 top - soft.offset() + int(e.shadowOffset.y), Paint::solid(*e.shadowColour));
        }
        if (e.glowColour) {
            const Mask soft = l.mask.blurred(int(e.glowSize));
            // Makes up for the coverage lost in blurring. The default strength 0.6 multiplies by
            // 1.5: coverage 0.5 becomes 0.75, and 0.8 would be 1.2 and is held at 1.
            const Mask strong = scaled(soft, e.glowStrength * 2.5f);
            fill(canvas_, strong, left - soft.offset(), top - soft.offset(),
                 Paint::solid(*e.glowColour), {1, Blend::Add, 1});
        }
        if (outlineWidth > 0) {
            // The thickened letters lie under the real ones, so opaque letters leave only the rim
            // showing. The width is rounded up to whole pixels: 1.2 gives 2.
            const Mask thick = l.mask.dilated(int(std::ceil(outlineWidth)));
            fill(canvas_, thick, left - thick.offset(), top - thick.offset(),
                 Paint::solid(outlineColour), {1, s.blend, s.opacity});
        }
        fill(canvas_, l.mask, left, top, p, s);
    }

    // Works on a copy, so the caller's mask keeps its values. Coverage is capped at 1 because a
    // larger k would otherwise push it out of the 0 to 1 range.
    static Mask scaled(const Mask& m, float k) {
        Mask out = m;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                out.at(x, y) = std::min(1.f, out.at(x, y) * k);
        return out;
    }

    // --- scenery ---

    // The area, count, seed, size range and colour of scattered things.
    void scatter(Fields& f, Scatter& s) {
        // Count, sizes and colour keep what the caller's `s` already holds when their key is
        // missing, so stars and clouds can each have their own defaults.
        s.area = box(f, "box");
        s.count = int(f.integer("count", s.count, 0, 10000));
        s.seed = std::uint32_t(f.integer("seed", 1, 0, 1 << 30));
        if (auto r = f.numbers("size", 2, 2, 0, 1000))
            s.minSize = float((*r)[0]), s.maxSize = float((*r)[1]);
        s.colour = colourOf(f, "colour", context_).value_or(s.colour);
    }
    void starsLayer(Fields& f) {
        Stars s;
        scatter(f, s.scatter);
        s.sparkles = int(f.integer("sparkles", 0, 0, 1000));
        paintStars(canvas_, s);
    }
    void cloudsLayer(Fields& f) {
        Clouds c;
        scatter(f, c.scatter);
        // Must follow scatter(), since the default shade is derived from the cloud colour read
        // there.
        c.shade = colourOf(f, "shade", context_).value_or(shade(c.scatter.colour, -0.15f));
        c.softness = float(f.number("soft", 6, 1, 200));
        c.opacity = float(f.number("opacity", 1, 0, 1));
        paintClouds(canvas_, c);
    }
    void hillsLayer(Fields& f) {
        Hills h;
        // Only the vertical part of a group's offset counts here; the paint area below always
        // spans the full canvas width.
        h.base = float(f.number("base", 450, -1e4, 1e4)) + offset_.y;
        h.height = float(f.number("height", 60, 0, 1e4));
        h.wavelength = float(f.number("wavelength", 240, 1, 1e5));
        h.seed = std::uint32_t(f.integer("seed", 1, 0, 1 << 30));
        // The paint runs from the highest level of the hills to the bottom of the canvas: base 450
        // and height 60 start a gradient at 390.
        const Box area{0, h.base - h.height, float(canvas_.width()), float(canvas_.height())};
        h.paint = paint(f, area, rgb(0x6A8F6A));
        h.softness = float(f.number("soft", 1, 0, 100));
        paintHills(canvas_, h);
    }
    void skylineLayer(Fields& f) {
        Skyline s;
        s.base = float(f.number("base", 450, -1e4, 1e4)) + offset_.y;
        s.seed = std::uint32_t(f.integer("seed", 1, 0, 1 << 30));
        if (auto w = f.numbers("widths", 2, 2, 4, 1e4))
            s.minWidth = float((*w)[0]), s.maxWidth = float((*w)[1]);
        if (auto h = f.numbers("heights", 2, 2, 1, 1e4))
            s.minHeight = float((*h)[0]), s.maxHeight = float((*h)[1]);
        s.colour = colourOf(f, "colour", context_).value_or(rgb(0x303850));
        // No default colour here: without the key the value stays empty, unlike the wall colour
        // above.
        s.windows = colourOf(f, "windows", context_);
        s.lit = float(f.number("lit", 0.3, 0, 1));
        paintSkyline(canvas_, s);
    }
    void noiseLayer(Fields& f) {
        Grain n;
        n.area = box(f, "box");
        n.colour = colourOf(f, "colour", context_).value_or(rgb(0));
        n.scale = float(f.number("scale", 40, 0.5, 1e4));
        n.strength = float(f.number("strength", 0.1, 0, 1));
        n.seed = std::uint32_t(f.integer("seed", 1, 0, 1 << 30));
        n.stretch = float(f.number("stretch", 1, 0.01, 100));
        paintGrain(canvas_, n);
    }
    void raysLayer(Fields& f) {
        Rays r;
        r.origin = point(f, "at", {});
        r.count = int(f.integer("count", 6, 0, 200));
        r.length = float(f.number("length", 600, 1, 1e4));
        if (auto a = f.numbers("angles", 2, 2, -360, 360))
            r.fromAngle = float((*a)[0]), r.toAngle = float((*a)[1]);
        r.width = float(f.number("width", 40, 1, 1e4));
        r.colour = colourOf(f, "colour", context_).value_or(straight(1, 1, 0.9f, 0.2f));
        r.seed = std::uint32_t(f.integer("seed", 1, 0, 1 << 30));
        paintRays(canvas_, r);
    }

    // --- other pictures ---

    void pictureLayer(Fields& f) {
        const std::string name = f.text("name").value_or("");
        const Point at = point(f, "at", offset_);
        const auto size = f.numbers("size", 2, 2, 1, 1e5);
        const float opacity = float(f.number("opacity", 1, 0, 1));
        // Finds only pictures already stored in the context under this name, so a recipe that uses
        // another picture has to be painted after it.
        const auto it = context_.pictures.find(name);
        if (it == context_.pictures.end()) {
            f.problems().at(f.table(), "no picture '" + name + "' has been made before this one");
            return;
        }
        // A size is taken as exact width and height, so the picture's proportions are not kept by
        // this code. Positions and sizes lose their fraction: 10.7 becomes 10.
        if (size)
            canvas_.drawScaled(it->second, int(at.x), int(at.y), int((*size)[0]), int((*size)[1]),
                               opacity);
        else
            canvas_.draw(it->second, int(at.x), int(at.y), opacity);
    }

    void figureLayer(Fields& f) {
        const std::string id = f.text("id").value_or("");
        const std::string expression = f.text("expression").value_or("NORMAL");
        // The default foot is the middle of the canvas's lower edge, and a group's offset does not
        // move it.
        const Point foot = point(f, "foot", {canvas_.width() / 2.f, float(canvas_.height())});
        const float height = float(f.number("height", 500, 10, 1e5));
        // Both names are looked up before either is reported, so one run shows both mistakes. The
        // figure is painted only when both were found.
        const auto it = context_.figures.find(id);
        const auto e = expressionNamed(expression);
        if (it == context_.figures.end()) f.problems().at(f.table(), "no figure '" + id + "'");
        if (!e) f.problems().at(f.table(), "unknown expression '" + expression + "'");
        if (it != context_.figures.end() && e) paintFigure(canvas_, it->second, *e, foot, height);
    }

    void groupLayer(Fields& f) {
        // point() has already added the outer group's offset, so the loop sets offset_ instead of
        // adding to it. Inside a group at x = 100, `at` 10 with step 20 puts the copies at 110 and
        // 130.
        const Point at = point(f, "at", offset_);
        auto count = f.integers("repeat", 2, 2, 1, 1000).value_or(std::vector<long long>{1, 1});
        auto step = f.numbers("step", 2, 2, -1e5, 1e5).value_or(std::vector<double>{0, 0});
        // Put back after the loop; otherwise the layers that follow this group would be shifted by
        // its last copy.
        const Point saved = offset_;
        for (long long j = 0; j < count[1]; ++j)
            for (long long i = 0; i < count[0]; ++i) {
                offset_ = {at.x + float(i * step[0]), at.y + float(j * step[1])};
                layers(f);
            }
        offset_ = saved;
    }

    Canvas& canvas_;
    ArtContext& context_;
    // The origin of the innermost group in canvas pixels, zero outside any group. Only groupLayer
    // changes it.
    Point offset_{0, 0};
    std::string kind_;
};

} // namespace

// A new painter for each call, so a recipe always starts with no group offset.
void paintLayers(Canvas& canvas, Fields& recipe, ArtContext& context) {
    LayerPainter painter(canvas, context);
    painter.layers(recipe);
}

} // namespace tavolle::demo
