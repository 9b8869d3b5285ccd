#pragma once
// Shapes as signed distances (negative inside, in pixels), which gives every edge its
// anti-aliasing and every shape a soft edge, glow or outline of any width for free.

#include "tools/demo_gen/canvas.h"

#include <memory>
#include <vector>

namespace tavolle::demo {

struct Point {
    float x = 0, y = 0;
};

class Shape {
  public:
    virtual ~Shape() = default;
    virtual float distance(float x, float y) const = 0;
    // A box that holds the inside of the shape.
    virtual Box bounds() const = 0;
};
using ShapePtr = std::shared_ptr<const Shape>;

ShapePtr circle(Point centre, float radius);
ShapePtr ellipse(Point centre, float rx, float ry);
ShapePtr roundBox(Box box, float radius);
// A stroke along the points, its width running from the first value to the second (a
// tapered stroke when they differ), with round ends.
ShapePtr stroke(std::vector<Point> points, float startWidth, float endWidth);
ShapePtr polygon(std::vector<Point> points);
// A quadratic curve from a to b bent toward c, as points for a stroke.
std::vector<Point> curve(Point a, Point c, Point b, int segments = 12);

ShapePtr unite(ShapePtr a, ShapePtr b);
ShapePtr intersect(ShapePtr a, ShapePtr b);
// The band of that width along the shape's edge.
ShapePtr outline(ShapePtr shape, float width);
// The shape grown outward (negative: shrunk) by the amount.
ShapePtr grown(ShapePtr shape, float amount);
ShapePtr moved(ShapePtr shape, float dx, float dy);
// The shape mirrored about the vertical line x = axis.
ShapePtr mirrored(ShapePtr shape, float axis);

} // namespace tavolle::demo
