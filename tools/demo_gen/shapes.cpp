/*
 * Builds vector shapes whose every query answers one question: how far a pixel is from the edge,
 * below zero when inside. The functions at the end wrap private classes in shared, immutable
 * pointers, so one shape can serve as a piece of several others. Basic shapes compute the distance
 * from their own geometry, while the wrapping ones ask the shapes they hold and change either the
 * question or the answer. Bounds travel up the same tree, so a change to a distance formula must
 * keep the matching bounds wide enough. Shapes passed to a wrapper must not be null, as they are
 * used unchecked.
 */
#include "tools/demo_gen/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavolle::demo {
namespace {

// sqrt(x² + y²) without std::hypot's care for overflow, which these pixel distances never need.
inline float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// The smallest box around both. A box without area still counts, which lets the constructors below
// grow their bounds one point at a time.
Box unionOf(Box a, Box b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

class Circle final : public Shape {
  public:
    Circle(Point c, float r) : c_(c), r_(r) {}
    float distance(float x, float y) const override { return length(x - c_.x, y - c_.y) - r_; }
    Box bounds() const override { return {c_.x - r_, c_.y - r_, c_.x + r_, c_.y + r_}; }

  private:
    Point c_;
    float r_;
};

// Both radii are kept at 0.01 or more, because the distance divides by them.
class Ellipse final : public Shape {
  public:
    Ellipse(Point c, float rx, float ry)
        : c_(c), rx_(std::max(rx, 0.01f)), ry_(std::max(ry, 0.01f)) {}
    // Close to the true distance near the edge, which is all the anti-aliasing needs.
    float distance(float x, float y) const override {
        const float u = (x - c_.x) / rx_, v = (y - c_.y) / ry_;
        const float k = length(u, v);
        // At the exact centre the gradient is zero and the formula below would divide zero by
        // zero. The nearest edge lies at the end of the shorter axis.
        if (k == 0) return -std::min(rx_, ry_);
        const float gx = u / rx_, gy = v / ry_; // gradient of k, up to the factor 1/k
        // With radii 10 and 5 and a point 12 to the right of the centre, k is 1.2 and gx 0.12, so
        // the result is 0.2 * 1.2 / 0.12 = 2, which is exact on an axis.
        return (k - 1) * k / length(gx, gy);
    }
    Box bounds() const override { return {c_.x - rx_, c_.y - ry_, c_.x + rx_, c_.y + ry_}; }

  private:
    Point c_;
    float rx_, ry_;
};

class RoundBox final : public Shape {
  public:
    // The radius stops at half the shorter side, where the corners meet: a 40 by 20 box asked for
    // radius 15 gets 10.
    RoundBox(Box b, float r) : b_(b), r_(std::clamp(r, 0.f, std::min(b.width(), b.height()) / 2)) {}
    float distance(float x, float y) const override {
        const float cx = (b_.left + b_.right) / 2, cy = (b_.top + b_.bottom) / 2;
        // Folds the point into one quadrant and measures from the box shrunk by the radius. For a
        // 40 by 20 box with radius 5 and a point 25 right of its centre, qx is 10 and qy is -5, so
        // the distance is 10 + 0 - 5 = 5.
        const float qx = std::abs(x - cx) - (b_.width() / 2 - r_),
                    qy = std::abs(y - cy) - (b_.height() / 2 - r_);
        return length(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r_;
    }
    Box bounds() const override { return b_; }

  private:
    Box b_;
    float r_;
};

// A line through the points whose width changes evenly with the length travelled, not with the
// point count. The constructor reads the first point, so the list must not be empty.
class Stroke final : public Shape {
  public:
    Stroke(std::vector<Point> p, float w0, float w1) : p_(std::move(p)), w0_(w0), w1_(w1) {
        float total = 0;
        lengths_.push_back(0);
        for (std::size_t i = 1; i < p_.size(); ++i)
            lengths_.push_back(total += length(p_[i].x - p_[i - 1].x, p_[i].y - p_[i - 1].y));
        // Keeps the division in distance() valid when there is a single point or all of them
        // coincide.
        total_ = std::max(total, 1e-3f);
        bounds_ = {p_[0].x, p_[0].y, p_[0].x, p_[0].y};
        for (const Point& q : p_)
            bounds_ = unionOf(bounds_, {q.x, q.y, q.x, q.y});
        // Half the larger width covers the stroke at either end, whichever way it tapers.
        const float r = std::max(w0, w1) / 2;
        bounds_ = {bounds_.left - r, bounds_.top - r, bounds_.right + r, bounds_.bottom + r};
    }
    float distance(float x, float y) const override {
        float best = std::numeric_limits<float>::max();
        // The loop below needs two points; a lone one becomes a dot of the start width.
        if (p_.size() == 1) return length(x - p_[0].x, y - p_[0].y) - w0_ / 2;
        for (std::size_t i = 1; i < p_.size(); ++i) {
            const Point a = p_[i - 1], b = p_[i];
            const float bx = b.x - a.x, by = b.y - a.y, px = x - a.x, py = y - a.y;
            const float len2 = bx * bx + by * by;
            const float t = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.f, 1.f) : 0.f;
            // For points (0,0), (30,0), (30,10) and widths 8 to 4, the middle corner lies at 30/40
            // = 0.75 of the way, so the width there is 5.
            const float along = (lengths_[i - 1] + t * (lengths_[i] - lengths_[i - 1])) / total_;
            const float width = w0_ + (w1_ - w0_) * along;
            best = std::min(best, length(px - t * bx, py - t * by) - width / 2);
        }
        return best;
    }
    Box bounds() const override { return bounds_; }

  private:
    std::vector<Point> p_;
    std::vector<float> lengths_;
    float w0_, w1_, total_ = 1;
    Box bounds_;
};

class Polygon final : public Shape {
  public:
    explicit Polygon(std::vector<Point> p) : p_(std::move(p)) {
        bounds_ = {p_[0].x, p_[0].y, p_[0].x, p_[0].y};
        for (const Point& q : p_)
            bounds_ = unionOf(bounds_, {q.x, q.y, q.x, q.y});
    }
    // The distance to the nearest edge, negative inside (crossing count).
    float distance(float x, float y) const override {
        float best = std::numeric_limits<float>::max();
        bool inside = false;
        // Starting j at the last point includes the closing edge, so callers need not repeat the
        // first point.
        for (std::size_t i = 0, j = p_.size() - 1; i < p_.size(); j = i++) {
            const Point a = p_[j], b = p_[i];
            const float ex = b.x - a.x, ey = b.y - a.y, wx = x - a.x, wy = y - a.y;
            const float len2 = ex * ex + ey * ey;
            const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.f, 1.f) : 0.f;
            best = std::min(best, length(wx - ex * t, wy - ey * t));
            // Counts edges crossed to the right of the point. Comparing both ends with the same
            // strict test counts a shared corner once and skips level edges, so ey is never zero
            // in the division.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey) inside = !inside;
        }
        return inside ? -best : best;
    }
    Box bounds() const override { return bounds_; }

  private:
    std::vector<Point> p_;
    Box bounds_;
};

// Joins two shapes: the smaller distance is inside if either is, the larger only if both are.
class Combined final : public Shape {
  public:
    enum class Op { Unite, Intersect };
    Combined(ShapePtr a, ShapePtr b, Op op) : a_(std::move(a)), b_(std::move(b)), op_(op) {}
    float distance(float x, float y) const override {
        const float da = a_->distance(x, y), db = b_->distance(x, y);
        switch (op_) {
        case Op::Unite:
            return std::min(da, db);
        case Op::Intersect:
            return std::max(da, db);
        }
        return da;
    }
    Box bounds() const override {
        if (op_ == Op::Unite) return unionOf(a_->bounds(), b_->bounds());
        const Box a = a_->bounds(), b = b_->bounds();
        // Boxes that do not meet give a right below the left or a bottom above the top, which
        // stands for an empty overlap.
        return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    }

  private:
    ShapePtr a_, b_;
    Op op_;
};

class Grown final : public Shape {
  public:
    Grown(ShapePtr s, float amount, bool band) : s_(std::move(s)), amount_(amount), band_(band) {}
    float distance(float x, float y) const override {
        const float d = s_->distance(x, y);
        // For a band, amount_ is half its width: with 2, a point 1 inside the edge gives 1 - 2 =
        // -1 and lies in the band, while one 3 outside gives 1.
        return band_ ? std::abs(d) - amount_ : d - amount_;
    }
    Box bounds() const override {
        const Box b = s_->bounds();
        // A shrunk shape keeps its old box, which is larger than needed but still holds it.
        const float g = std::max(amount_, 0.f);
        return {b.left - g, b.top - g, b.right + g, b.bottom + g};
    }

  private:
    ShapePtr s_;
    float amount_;
    bool band_;
};

class Moved final : public Shape {
  public:
    Moved(ShapePtr s, float dx, float dy, bool mirror, float axis)
        : s_(std::move(s)), dx_(dx), dy_(dy), mirror_(mirror), axis_(axis) {}
    float distance(float x, float y) const override {
        // Moves the point back instead of moving the shape. With the axis at 100, x = 130 asks the
        // original shape about x = 70.
        return s_->distance(mirror_ ? 2 * axis_ - x : x - dx_, y - dy_);
    }
    Box bounds() const override {
        const Box b = s_->bounds();
        // Mirroring swaps the sides, so the old right edge gives the new left: 10 to 30 about 100
        // becomes 170 to 190.
        if (mirror_) return {2 * axis_ - b.right, b.top, 2 * axis_ - b.left, b.bottom};
        return {b.left + dx_, b.top + dy_, b.right + dx_, b.bottom + dy_};
    }

  private:
    ShapePtr s_;
    float dx_, dy_;
    bool mirror_;
    float axis_;
};

} // namespace

ShapePtr circle(Point centre, float radius) {
    return std::make_shared<Circle>(centre, radius);
}
ShapePtr ellipse(Point centre, float rx, float ry) {
    return std::make_shared<Ellipse>(centre, rx, ry);
}
ShapePtr roundBox(Box box, float radius) {
    return std::make_shared<RoundBox>(box, radius);
}
ShapePtr stroke(std::vector<Point> points, float startWidth, float endWidth) {
    // The constructor reads the first point, so an empty list becomes one point at the origin.
    if (points.empty()) points.push_back({});
    return std::make_shared<Stroke>(std::move(points), startWidth, endWidth);
}
ShapePtr polygon(std::vector<Point> points) {
    if (points.empty()) points.push_back({});
    return std::make_shared<Polygon>(std::move(points));
}
std::vector<Point> curve(Point a, Point c, Point b, int segments) {
    std::vector<Point> points;
    for (int i = 0; i <= segments; ++i) {
        // Needs at least one segment, as t divides by the count. Both ends are included, giving
        // segments + 1 points; halfway, the weights of a, c and b are 1/4, 1/2 and 1/4.
        const float t = float(i) / segments, u = 1 - t;
        points.push_back({u * u * a.x + 2 * u * t * c.x + t * t * b.x,
                          u * u * a.y + 2 * u * t * c.y + t * t * b.y});
    }
    return points;
}

ShapePtr unite(ShapePtr a, ShapePtr b) {
    return std::make_shared<Combined>(std::move(a), std::move(b), Combined::Op::Unite);
}
ShapePtr intersect(ShapePtr a, ShapePtr b) {
    return std::make_shared<Combined>(std::move(a), std::move(b), Combined::Op::Intersect);
}
ShapePtr outline(ShapePtr shape, float width) {
    return std::make_shared<Grown>(std::move(shape), width / 2, true);
}
ShapePtr grown(ShapePtr shape, float amount) {
    return std::make_shared<Grown>(std::move(shape), amount, false);
}
ShapePtr moved(ShapePtr shape, float dx, float dy) {
    return std::make_shared<Moved>(std::move(shape), dx, dy, false, 0.f);
}
ShapePtr mirrored(ShapePtr shape, float axis) {
    return std::make_shared<Moved>(std::move(shape), 0.f, 0.f, true, axis);
}

} // namespace tavolle::demo
