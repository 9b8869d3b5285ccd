/*
 * Builds the interface's small pictures as shapes, found by name in a table of makers. icon() sets
 * up a Frame from the centre and size, and the maker found describes its picture in coordinates of
 * about -1 to 1, which Frame turns into pixels. Nothing is painted here: the caller gets a shape
 * to fill as it likes. A new icon needs an entry in the table and its name in iconNames().
 */
#include "tools/demo_gen/icons.h"

#include <cmath>
#include <functional>
#include <utility>

namespace tavolle::demo {
namespace {

// Icons are drawn on a square of side 2 centred on the origin, then placed.
struct Frame {
    // With centre (100, 50) and a size of 24, r is 12, so the point (0, -0.7) becomes (100, 41.6).
    // y grows downward.
    Point c;
    float r; // half the size
    Point at(float x, float y) const { return {c.x + x * r, c.y + y * r}; }
    ShapePtr poly(std::initializer_list<std::pair<float, float>> points, float round = 0) const {
        std::vector<Point> p;
        for (auto [x, y] : points)
            p.push_back(at(x, y));
        ShapePtr s = polygon(std::move(p));
        // Rounding pushes the outline outward: the tip of "up" at -0.7 with 0.1 of rounding
        // reaches -0.8. Points are set that much further in.
        return round > 0 ? grown(s, round * r) : s;
    }
    ShapePtr dot(float x, float y, float radius) const { return circle(at(x, y), radius * r); }
    ShapePtr line(std::initializer_list<std::pair<float, float>> points, float width) const {
        std::vector<Point> p;
        for (auto [x, y] : points)
            p.push_back(at(x, y));
        return stroke(std::move(p), width * r, width * r);
    }
    ShapePtr box(float l, float t, float rr, float b, float round = 0) const {
        const Point a = at(l, t), z = at(rr, b);
        return roundBox({a.x, a.y, z.x, z.y}, round * r);
    }
};

ShapePtr star(const Frame& f, int points, float inner) {
    std::vector<Point> p;
    for (int i = 0; i < 2 * points; ++i) {
        // Starting a quarter turn back puts the first point at the top. Five points make ten
        // corners, 36 degrees apart, and the even ones are tips at radius 1, the odd ones notches
        // at `inner`.
        const float angle = float(i) * 3.14159265f / points - 3.14159265f / 2;
        const float radius = i % 2 ? inner : 1.f;
        p.push_back(f.at(radius * std::cos(angle), radius * std::sin(angle)));
    }
    return polygon(std::move(p));
}

using Maker = std::function<ShapePtr(const Frame&)>;
const std::pair<std::string_view, Maker> kIcons[] = {
    {"up",
     [](const Frame& f) {
         return f.poly({{0, -0.7f}, {0.8f, 0.5f}, {-0.8f, 0.5f}}, 0.1f);
     }},
    {"down",
     [](const Frame& f) {
         return f.poly({{0, 0.7f}, {0.8f, -0.5f}, {-0.8f, -0.5f}}, 0.1f);
     }},
    {"left",
     [](const Frame& f) {
         return f.poly({{-0.7f, 0}, {0.5f, -0.8f}, {0.5f, 0.8f}}, 0.1f);
     }},
    {"right",
     [](const Frame& f) {
         return f.poly({{0.7f, 0}, {-0.5f, -0.8f}, {-0.5f, 0.8f}}, 0.1f);
     }},
    {"play",
     [](const Frame& f) {
         return f.poly({{0.75f, 0}, {-0.55f, -0.8f}, {-0.55f, 0.8f}}, 0.08f);
     }},
    {"stop", [](const Frame& f) { return f.box(-0.65f, -0.65f, 0.65f, 0.65f, 0.15f); }},
    {"prev",
     [](const Frame& f) {
         // The triangle's tip at -0.45 grows by 0.06 to about -0.51 and so just meets the bar,
         // which ends at -0.5. "next" mirrors this.
         return unite(f.box(-0.8f, -0.7f, -0.5f, 0.7f, 0.08f),
                      f.poly({{-0.45f, 0}, {0.75f, -0.75f}, {0.75f, 0.75f}}, 0.06f));
     }},
    {"next",
     [](const Frame& f) {
         return unite(f.box(0.5f, -0.7f, 0.8f, 0.7f, 0.08f),
                      f.poly({{0.45f, 0}, {-0.75f, -0.75f}, {-0.75f, 0.75f}}, 0.06f));
     }},
    {"tick",
     [](const Frame& f) {
         return f.line({{-0.7f, 0}, {-0.2f, 0.55f}, {0.75f, -0.6f}}, 0.28f);
     }},
    {"cross",
     [](const Frame& f) {
         return unite(f.line({{-0.6f, -0.6f}, {0.6f, 0.6f}}, 0.26f),
                      f.line({{0.6f, -0.6f}, {-0.6f, 0.6f}}, 0.26f));
     }},
    {"dot", [](const Frame& f) { return f.dot(0, 0, 0.55f); }},
    {"ring", [](const Frame& f) { return outline(f.dot(0, 0, 0.75f), 0.2f * f.r); }},
    {"dash", [](const Frame& f) { return f.box(-1.0f, -0.09f, 1.0f, 0.09f, 0.09f); }},
    {"pin",
     [](const Frame& f) {
         return unite(
             unite(f.dot(0.3f, -0.35f, 0.42f), f.line({{0.1f, -0.15f}, {-0.65f, 0.7f}}, 0.14f)),
             f.line({{-0.1f, -0.7f}, {0.75f, 0.15f}}, 0.2f));
     }},
    {"pinned",
     [](const Frame& f) {
         return unite(unite(f.dot(0, -0.4f, 0.42f), f.line({{0, -0.1f}, {0, 0.8f}}, 0.14f)),
                      f.line({{-0.55f, -0.05f}, {0.55f, -0.05f}}, 0.2f));
     }},
    {"speaker",
     [](const Frame& f) {
         ShapePtr s =
             unite(f.box(-0.8f, -0.3f, -0.35f, 0.3f, 0.05f),
                   f.poly({{-0.4f, -0.3f}, {0.05f, -0.75f}, {0.05f, 0.75f}, {-0.4f, 0.3f}}));
         // Two rings around the centre are cut to the area right of x = 0.2, leaving the arcs of
         // the sound waves.
         for (float k : {0.35f, 0.65f})
             s = unite(s, intersect(outline(circle(f.at(0, 0), k * f.r), 0.13f * f.r),
                                    f.box(0.2f, -1, 1, 1)));
         return s;
     }},
    {"heart",
     [](const Frame& f) {
         // The circles overlap in the middle, since their radius of 0.42 exceeds their distance of
         // 0.38 from the axis, and the triangle fills the space below.
         return unite(unite(f.dot(-0.38f, -0.25f, 0.42f), f.dot(0.38f, -0.25f, 0.42f)),
                      f.poly({{-0.78f, -0.12f}, {0.78f, -0.12f}, {0, 0.8f}}, 0.04f));
     }},
    {"note",
     [](const Frame& f) {
         return unite(unite(ellipse(f.at(-0.3f, 0.5f), 0.36f * f.r, 0.27f * f.r),
                            f.line({{0.02f, 0.45f}, {0.02f, -0.8f}}, 0.13f)),
                      f.line({{0.02f, -0.8f}, {0.45f, -0.5f}, {0.5f, -0.15f}}, 0.14f));
     }},
    {"star", [](const Frame& f) { return star(f, 5, 0.45f); }},
    {"sparkle", [](const Frame& f) { return star(f, 4, 0.25f); }},
    {"drop",
     [](const Frame& f) {
         // The point's base at 0.1 lies inside the circle, which spans -0.25 to 0.75, so no edge
         // shows at the join.
         return unite(f.dot(0, 0.25f, 0.5f), f.poly({{-0.45f, 0.1f}, {0, -0.85f}, {0.45f, 0.1f}}));
     }},
};

} // namespace

std::optional<ShapePtr> icon(std::string_view name, Point centre, float size) {
    const Frame frame{centre, size / 2};
    // Names must match exactly, case included, and the first match wins.
    for (const auto& [n, make] : kIcons)
        if (n == name) return make(frame);
    return std::nullopt;
}

// Written by hand, so it has to be kept in step with kIcons; a name left out would still work but
// be absent from messages.
std::string_view iconNames() {
    return "up, down, left, right, play, stop, prev, next, tick, cross, dot, ring, dash, pin, "
           "pinned, speaker, heart, "
           "note, star, sparkle, drop";
}

} // namespace tavolle::demo
