/*
 * Paints a standing character from overlapping shapes, back to front, and maps the names used for
 * hair styles, outfits and expressions to their enums. FigurePainter converts figure units to
 * canvas pixels and holds the few ways of filling a shape; the functions after it each draw one
 * layer with it. paintFigure makes two painters, one for the body and a larger one for the head,
 * both starting at the same top, and calls the layers in order. Since later layers cover earlier
 * ones, that order is part of the drawing.
 */
#include "tools/demo_gen/figure.h"

#include "tools/demo_gen/named.h"
#include <array>
#include <cmath>
#include <utility>

namespace tavolle::demo {

std::optional<HairStyle> hairStyleNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, HairStyle> kNames[] = {
        {"long", HairStyle::Long},
        {"bob", HairStyle::Bob},
        {"ponytail", HairStyle::Ponytail},
        {"twintails", HairStyle::Twintails},
        {"short", HairStyle::Short}};
    return byName(kNames, name);
}

std::optional<Outfit> outfitNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, Outfit> kNames[] = {
        {"apron", Outfit::Apron}, {"jacket", Outfit::Jacket}, {"dress", Outfit::Dress}};
    return byName(kNames, name);
}

std::optional<Expression> expressionNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, Expression> kNames[] = {
        {"NORMAL", Expression::Normal},       {"SMILE", Expression::Smile},
        {"LAUGH", Expression::Laugh},         {"SAD", Expression::Sad},
        {"SURPRISED", Expression::Surprised}, {"SHY", Expression::Shy},
        {"ANGRY", Expression::Angry}};
    return byName(kNames, name);
}

namespace {

struct Local {
    float x, y;
};

// Draws in the figure's units: x from the centre line, y from the top of the head, 1000 tall.
class FigurePainter {
  public:
    // The origin is the top of the head, not the foot. With height 500 and foot.y 600 the scale is
    // 0.5 and oy_ is 100, so y = 1000 lands on 600 again.
    FigurePainter(Canvas& canvas, Point foot, float height)
        : canvas_(canvas), scale_(height / 1000.f), ox_(foot.x), oy_(foot.y - height) {}

    Point at(Local p) const { return {ox_ + p.x * scale_, oy_ + p.y * scale_}; }
    float units(float v) const { return v * scale_; }

    ShapePtr oval(Local c, float rx, float ry) const {
        return ellipse(at(c), units(rx), units(ry));
    }
    // Rounding widens the outline beyond the given points, by that many figure units, so
    // neighbouring parts need to allow for it.
    ShapePtr shape(std::initializer_list<Local> points, float round = 0) const {
        std::vector<Point> p;
        for (Local q : points)
            p.push_back(at(q));
        ShapePtr s = polygon(std::move(p));
        return round > 0 ? grown(s, units(round)) : s;
    }
    // The second point is the bend and the third is the far end; w0 belongs to a and w1 to b.
    ShapePtr line(Local a, Local c, Local b, float w0, float w1) const {
        return stroke(curve(at(a), at(c), at(b), 10), units(w0), units(w1));
    }
    ShapePtr bar(Local a, Local b, float w0, float w1) const {
        return stroke({at(a), at(b)}, units(w0), units(w1));
    }

    // A part of the body or the clothes: a dark rim, then the colour, lighter toward the top.
    void part(const ShapePtr& s, Rgba colour, float rim = 3.5f) const {
        // The rim is a larger dark copy laid down first. The coloured fill then hides all but its
        // edge, so a part also outlines itself against whatever was painted before it.
        fill(canvas_, *grown(s, units(rim)), Paint::solid(shade(colour, -0.6f)));
        const Box b = s->bounds();
        // The gradient follows the bounds of the whole shape, leaning sideways by 30% of its
        // width. Pieces united beforehand therefore share one shading and one rim, while separate
        // calls would show a dark line between them.
        fill(canvas_, *s,
             Paint::linear({b.left, b.top}, {b.left + b.width() * 0.3f, b.bottom},
                           {{0, shade(colour, 0.1f)}, {1, shade(colour, -0.14f)}}));
    }
    // Softness is in figure units but is kept to at least one pixel, so small figures still get
    // smooth edges: at a scale of 0.5 a softness of 1 would be 0.5 pixels and is raised to 1.
    void flat(const ShapePtr& s, Rgba colour, float softness = 1, float opacity = 1) const {
        fill(canvas_, *s, Paint::solid(colour),
             {std::max(1.f, units(softness)), Blend::Over, opacity});
    }
    void painted(const ShapePtr& s, const Paint& paint) const { fill(canvas_, *s, paint); }
    // A feature of both sides of the face or body, given for the left (negative x) side.
    template <class Draw> void both(Draw draw) const {
        // Left goes first, so where the two sides meet, the right one lies on top.
        draw(-1.f);
        draw(1.f);
    }

  private:
    // Held by reference: the canvas must outlive the painter. The drawing methods can be const
    // because they change the canvas and not the painter.
    Canvas& canvas_;
    float scale_, ox_, oy_;
};

void backHair(const FigurePainter& f, const FigureStyle& s) {
    switch (s.hairStyle) {
    case HairStyle::Long:
        f.part(unite(f.oval({0, 108}, 94, 102), f.shape({{-92, 110},
                                                         {-100, 520},
                                                         {-46, 566},
                                                         {0, 548},
                                                         {46, 566},
                                                         {100, 520},
                                                         {92, 110}},
                                                        6)),
               s.hair);
        break;
    case HairStyle::Bob:
        f.part(unite(f.oval({0, 112}, 96, 100),
                     f.shape({{-96, 110}, {-94, 250}, {-52, 268}, {52, 268}, {94, 250}, {96, 110}},
                             6)),
               s.hair);
        break;
    case HairStyle::Ponytail:
        // The tail goes first so that the rounded hair of the head covers its root at (40, 40);
        // the twintails below rely on the same order.
        f.part(f.line({40, 40}, {170, 160}, {104, 430}, 78, 14), s.hair);
        f.part(f.oval({0, 108}, 88, 98), s.hair);
        break;
    case HairStyle::Twintails:
        f.both([&](float side) {
            f.part(f.line({side * 70, 60}, {side * 150, 170}, {side * 118, 470}, 70, 14), s.hair);
        });
        f.part(f.oval({0, 108}, 88, 98), s.hair);
        break;
    case HairStyle::Short:
        f.part(f.oval({0, 104}, 88, 96), s.hair);
        break;
    }
}

void body(const FigurePainter& f, const FigureStyle& s) {
    // Legs and shoes, then the skirt, the body and the outfit over it.
    f.both([&](float side) {
        // The legs start at 650, above the skirt's hem at 688 to 700, so the skirt painted next
        // hides their upper ends.
        f.part(f.bar({side * 30, 650}, {side * 28, 935}, 44, 30), s.legs);
        f.part(f.oval({side * 32, 956}, 30, 18), s.shoes);
    });
    const float flare = s.outfit == Outfit::Dress ? 132 : 116;
    // The skirt's top at 432 lies under the torso, which reaches down to 445 and so closes the
    // waist.
    f.part(f.shape({{-58, 432}, {58, 432}, {flare, 688}, {0, 700}, {-flare, 688}}, 6), s.bottom);
    // A dress takes the skirt's colour for the torso as well, which makes it one garment; the top
    // colour then remains for the sleeves and the collar.
    const Rgba torso = s.outfit == Outfit::Dress ? s.bottom : s.top;
    f.part(f.shape({{-70, 262}, {70, 262}, {62, 360}, {52, 445}, {-52, 445}, {-62, 360}}, 8),
           torso);

    switch (s.outfit) {
    case Outfit::Apron:
        // The bib ends at 445 and the lower piece begins at 440. The overlap lets the union read
        // as one cloth with a single rim.
        f.part(unite(f.shape({{-42, 330}, {42, 330}, {50, 445}, {-50, 445}}, 4),
                     f.shape({{-70, 440}, {70, 440}, {98, 648}, {0, 658}, {-98, 648}}, 4)),
               s.accent, 2.5f);
        f.both([&](float side) {
            f.flat(f.bar({side * 40, 332}, {side * 56, 266}, 9, 9), shade(s.accent, -0.1f));
        });
        f.flat(f.shape({{-28, 500}, {28, 500}, {26, 548}, {-26, 548}}, 3), shade(s.accent, -0.08f));
        break;
    case Outfit::Jacket:
        f.both([&](float side) {
            // Each front panel stops 16 to 26 units short of the centre line, leaving a strip of
            // the shirt visible between them.
            f.part(f.shape({{side * 72, 262},
                            {side * 26, 266},
                            {side * 16, 455},
                            {side * 60, 460},
                            {side * 64, 360}},
                           4),
                   s.accent, 2.5f);
        });
        break;
    case Outfit::Dress:
        // The sash spans 425 to 449 and so covers the edge where the torso ends at 445 over the
        // skirt.
        f.flat(f.shape({{-56, 425}, {56, 425}, {58, 449}, {-58, 449}}, 2), s.accent);
        break;
    }
    // A collar and a bow at the neck.
    f.both([&](float side) {
        f.part(f.shape({{side * 4, 262}, {side * 50, 256}, {side * 34, 300}}, 3), s.top, 2.5f);
    });
    f.both([&](float side) {
        f.part(f.shape({{0, 286}, {side * 26, 272}, {side * 24, 304}}, 2), s.accent, 2);
    });
    f.part(f.oval({0, 288}, 8, 8), shade(s.accent, -0.1f), 2);

    // Arms in sleeves, hands.
    f.both([&](float side) {
        // Sleeves follow the outfit so that they lie over its edges. They end at 535, just where
        // the hand begins: its centre is at 558 and its half height is 23.
        f.part(f.line({side * 66, 276}, {side * 96, 405}, {side * 84, 535}, 38, 30),
               s.outfit == Outfit::Jacket ? s.accent : s.top);
        f.part(f.oval({side * 84, 558}, 17, 23), s.skin, 3);
    });
}

// Drawn in body units, while the head over it uses the larger head units. The chin, at 188 plus 10
// of rounding, comes to about 198 × 1.22 = 242 in body units, so it covers the neck's top edge at
// 215. Changing kHeadScale moves this overlap.
void neck(const FigurePainter& f, const FigureStyle& s) {
    f.part(f.shape({{-18, 215}, {18, 215}, {18, 272}, {-18, 272}}, 2), shade(s.skin, -0.08f), 2.5f);
}

void head(const FigurePainter& f, const FigureStyle& s) {
    f.part(unite(f.oval({0, 106}, 71, 80), f.shape({{-62, 118}, {0, 188}, {62, 118}}, 10)), s.skin,
           3);
}

// The eyes, brows and the lines of the face for an expression.
void face(const FigurePainter& f, const FigureStyle& s, Expression e) {
    const Rgba lash = shade(s.hair, -0.6f), white = rgb(0xFFFFFF), line = shade(s.skin, -0.55f);
    // Smile and Laugh draw each eye as one upward arch. The return below leaves only the lambda,
    // so the other eye, the brows and the mouth are still drawn.
    const bool closed = e == Expression::Smile || e == Expression::Laugh;
    const bool wide = e == Expression::Surprised;
    f.both([&](float side) {
        const Local c{side * 31, 124};
        if (closed) {
            f.flat(f.line({side * 15, 128}, {side * 31, 110}, {side * 47, 128}, 6.5f, 5), lash);
            return;
        }
        // The socket is the visible opening of the eye. It is narrowed by the lids first, and then
        // the white, the iris and the pupil are all kept inside it. For Sad the cut at c.y - 4 =
        // 120 takes 14 units off an oval whose top is at 106.
        ShapePtr socket = f.oval(c, wide ? 16.5f : 15, wide ? 21 : 18);
        // Heavy lids for sadness, lids slanting toward the nose for anger.
        if (e == Expression::Sad)
            socket = intersect(socket, f.shape({{c.x - 30, c.y - 4},
                                                {c.x + 30, c.y - 4},
                                                {c.x + 30, c.y + 40},
                                                {c.x - 30, c.y + 40}}));
        // The cut runs from 122 near the nose up to 110 at the outer side. As y grows downward,
        // the inner corner is the more covered one.
        if (e == Expression::Angry)
            socket = intersect(socket, f.shape({{side * 6, c.y - 2},
                                                {side * 60, c.y - 14},
                                                {side * 60, c.y + 40},
                                                {side * 6, c.y + 40}}));
        f.flat(socket, white);
        // A surprised eye has a smaller iris in a larger socket: a half height of 12.35 within 21,
        // against 15.6 within 18 otherwise, so white shows all round it.
        const float look = e == Expression::Shy ? -side * 5 : 0, r = wide ? 9.5f : 12;
        const Local ic{c.x + look, c.y + 2};
        // The bounds come from the uncut iris, so its gradient stays in place when a lid hides
        // part of it.
        const Box b = f.oval(ic, r, r * 1.3f)->bounds();
        f.painted(intersect(f.oval(ic, r, r * 1.3f), socket),
                  Paint::linear(
                      {b.left, b.top}, {b.left, b.bottom},
                      {{0, shade(s.eyes, -0.55f)}, {0.55f, s.eyes}, {1, shade(s.eyes, 0.35f)}}));
        f.flat(intersect(f.oval({ic.x, ic.y + 1}, r * 0.42f, r * 0.58f), socket),
               shade(s.eyes, -0.75f));
        // The highlights are offset without the side factor, so the light falls from the same
        // direction in both eyes instead of being mirrored.
        f.flat(f.oval({ic.x - 3.5f, ic.y - 6}, 3.6f, 4.2f), white);
        f.flat(f.oval({ic.x + 4, ic.y + 7}, 1.8f, 1.8f), white, 1, 0.8f);
        // The upper lash, thick toward the outer corner, and a faint lower line.
        const float lid = e == Expression::Sad ? 6 : (e == Expression::Angry ? 4 : 0);
        f.flat(f.line({side * 13, c.y - 8 + lid}, {side * 30, c.y - 22 + lid},
                      {side * 50, c.y - 10 + lid * 0.5f}, 3.5f, 7),
               lash);
        f.flat(
            f.line({side * 20, c.y + 18}, {side * 31, c.y + 21}, {side * 42, c.y + 17}, 1.6f, 1.6f),
            lash, 1, 0.45f);
    });

    // Brows.
    f.both([&](float side) {
        // Heights in head units, where a larger value is lower. Anger puts the inner end at 97 and
        // the outer at 86, a slope down to the nose; sadness and shyness reverse it with 84 and
        // 95.
        float inner = 92, middle = 85, outer = 91;
        if (e == Expression::Surprised) inner = middle = outer = 80;
        if (e == Expression::Sad || e == Expression::Shy) {
            inner = 84;
            middle = 87;
            outer = 95;
        }
        if (e == Expression::Angry) {
            inner = 97;
            middle = 89;
            outer = 86;
        }
        f.flat(f.line({side * 14, inner}, {side * 30, middle}, {side * 46, outer}, 4.5f, 3),
               shade(s.hair, -0.3f));
    });

    // A hint of a nose, the mouth, the cheeks.
    f.flat(f.line({1, 139}, {3, 143}, {0, 146}, 2, 1.5f), line, 1, 0.5f);
    const Rgba mouth = rgb(0xB3475A);
    switch (e) {
    case Expression::Normal:
        // The bend decides the mood of a mouth: below the ends (165 against 161) the corners turn
        // up, above them, as in Sad (160 against 166), they turn down.
        f.flat(f.line({-8, 161}, {0, 165}, {8, 161}, 2.5f, 2.5f), line);
        break;
    case Expression::Smile:
        f.flat(f.line({-13, 158}, {0, 168}, {13, 158}, 3, 3), line);
        break;
    case Expression::Laugh: {
        // The oval alone would begin at 147. Cutting it at 157 gives the open mouth a straight
        // upper edge, and the tongue is intersected with the same shape so that it can't spill
        // over the lip.
        ShapePtr open = intersect(f.oval({0, 160}, 15, 13),
                                  f.shape({{-20, 157}, {20, 157}, {20, 180}, {-20, 180}}));
        f.part(open, mouth, 1.5f);
        f.flat(intersect(open, f.oval({0, 172}, 9, 5)), rgb(0xF08C96));
        break;
    }
    case Expression::Sad:
        f.flat(f.line({-10, 166}, {0, 160}, {10, 166}, 2.5f, 2.5f), line);
        break;
    case Expression::Surprised:
        f.part(f.oval({0, 164}, 6, 8), mouth, 1.5f);
        break;
    case Expression::Shy:
        f.flat(f.line({-6, 163}, {0, 161}, {6, 163}, 2.5f, 2.5f), line);
        break;
    case Expression::Angry:
        f.flat(f.line({-9, 165}, {0, 162}, {9, 166}, 2.5f, 2.5f), line);
        break;
    }
    const float blush = e == Expression::Shy ? 0.75f : (closed ? 0.45f : 0.28f);
    // A softness of 7 units blurs the cheeks into the skin; the expression changes only their
    // opacity.
    f.both([&](float side) { f.flat(f.oval({side * 45, 148}, 15, 7), rgb(0xFF8FA0), 7, blush); });
    if (e == Expression::Shy)
        f.both([&](float side) {
            // Three slanted strokes on each cheek, 7 units apart: their tops are 36, 43 and 50
            // from the centre line, and each bottom is 4 nearer to it.
            for (int i = 0; i < 3; ++i)
                f.flat(f.bar({side * (36 + 7 * i), 144}, {side * (32 + 7 * i), 152}, 1.5f, 1.5f),
                       rgb(0xE0607A), 1, 0.7f);
        });
    // One tear, on the left cheek only.
    if (e == Expression::Sad) f.flat(f.oval({-47, 150}, 3, 5), rgb(0xBFE6FF), 1, 0.9f);
}

// Builds cap, strands and side locks into a single shape before painting, so one rim runs round
// the whole fringe and none shows between the strands. The cap stops at 92, and the strands alone
// reach lower over the forehead.
void fringe(const FigurePainter& f, const FigureStyle& s) {
    // The cap of hair over the top of the head, the strands over the forehead, the side locks.
    ShapePtr hair =
        intersect(f.oval({0, 100}, 84, 92), f.shape({{-100, 0}, {100, 0}, {100, 92}, {-100, 92}}));
    static constexpr std::array<std::array<float, 4>, 7> kStrands = {{
        // top x, bend x, tip x, tip y
        {-70, -76, -64, 132},
        {-46, -50, -40, 104},
        {-22, -26, -16, 112},
        {2, 0, 4, 100},
        {26, 28, 22, 110},
        {48, 52, 44, 104},
        {70, 76, 64, 132},
    }};
    // Roots are pulled in to 0.7 of the table's x so that they start inside the cap. At y = 30 the
    // cap is about 54 units wide to each side, so the outer strand at 70 begins at 49 and joins
    // without a gap.
    for (const auto& strand : kStrands)
        hair = unite(
            hair, f.line({strand[0] * 0.7f, 30}, {strand[1], 70}, {strand[2], strand[3]}, 34, 4));
    f.both([&](float side) {
        hair = unite(hair, f.line({side * 72, 74}, {side * 82, 150}, {side * 70, 226}, 26, 6));
    });
    f.part(hair, s.hair);
    // The shine across the top.
    f.flat(f.line({-50, 56}, {0, 38}, {50, 56}, 9, 9), shade(s.hair, 0.35f), 4, 0.55f);
    // An ornament pinned at the left.
    f.part(f.oval({-58, 62}, 11, 11), s.ornament, 2);
    f.flat(f.oval({-61, 59}, 4, 4), shade(s.ornament, 0.6f));
}

// The head is drawn in units of its own, larger than the body's, which gives the figures
// their young, stylised proportions: the painter of the head shares the top of the figure.
constexpr float kHeadScale = 1.22f;

FigurePainter headPainter(Canvas& canvas, Point foot, float height) {
    // FigurePainter finds its top as foot.y minus height, so the foot is lowered to match the
    // enlarged height. For foot.y 600 and height 500 the top is 100; passing a foot of 710 with a
    // height of 610 gives 100 again.
    const float top = foot.y - height;
    return FigurePainter(canvas, {foot.x, top + height * kHeadScale}, height * kHeadScale);
}

} // namespace

void paintFigure(Canvas& canvas, const FigureStyle& style, Expression expression, Point foot,
                 float height) {
    // Hair behind the head comes before the body so that it falls behind the shoulders. The head
    // then covers the neck's upper end, and the fringe comes last to lie over the forehead and the
    // brows.
    const FigurePainter f(canvas, foot, height), h = headPainter(canvas, foot, height);
    backHair(h, style);
    body(f, style);
    neck(f, style);
    head(h, style);
    face(h, style, expression);
    fringe(h, style);
}

Box faceBox(Point foot, float height) {
    // The face spans x -100..100 and y 10..210 of the head's units.
    const float scale = height * kHeadScale / 1000.f, top = foot.y - height;
    // Uses the same top and scale as headPainter and must change with it. A figure 500 tall gives
    // a scale of 0.61, so a square of 122 pixels starting 6.1 below the top of the head.
    return {foot.x - 100 * scale, top + 10 * scale, foot.x + 100 * scale, top + 210 * scale};
}

} // namespace tavolle::demo
