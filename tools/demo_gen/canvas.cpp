/*
 * Does the pixel work under the painted art: it copies, scales and crops colour canvases, and
 * blurs or widens coverage masks. Drawing is clipped to the target, so a source may lie partly or
 * wholly outside it. The mask operations return a new, larger mask and note in offset_ how far it
 * reaches past the original on each side. Whoever places such a mask has to move it up and left by
 * that amount.
 */
#include "tools/demo_gen/canvas.h"

#include <algorithm>
#include <cmath>

namespace tavolle::demo {

// Negative sizes become 0 and give an empty canvas. The pixel count is taken from the members, not
// the arguments, so width_ and height_ must be declared before pixels_.
Canvas::Canvas(int width, int height, Rgba fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * height_, fill) {}

void Canvas::draw(const Canvas& source, int x, int y, float opacity, Blend blend) {
    // Clips once, before the loops. A source 50 wide at x -10 on a canvas 30 wide fills columns 0
    // to 29 from source columns 10 to 39.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + source.width()),
              y1 = std::min(height_, y + source.height());
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px)
            put(px, py, source.at(px - x, py - y), opacity, blend);
}

void Canvas::drawScaled(const Canvas& source, int left, int top, int width, int height,
                        float opacity) {
    if (width <= 0 || height <= 0 || source.width() == 0 || source.height() == 0) return;
    const float sx = float(source.width()) / width, sy = float(source.height()) / height;
    for (int y = 0; y < height; ++y) {
        if (!contains(0, top + y) && (top + y < 0 || top + y >= height_)) continue;
        const float v0 = y * sy, v1 = (y + 1) * sy;
        for (int x = 0; x < width; ++x) {
            if (!contains(left + x, top + y)) continue;
            const float u0 = x * sx, u1 = (x + 1) * sx;
            // The average of the source area under the pixel (at least one source pixel).
            Rgba sum;
            float weight = 0;
            for (int v = int(v0);
                 v < std::max(int(std::ceil(v1)), int(v0) + 1) && v < source.height(); ++v) {
                // Each source pixel counts by how much of it the target pixel covers. Going from
                // 800 to 133 columns, target column 1 spans 6.015 to 12.03: column 6 counts 0.985,
                // columns 7 to 11 count 1 each and column 12 counts 0.03.
                const float wy =
                    std::min<float>(v + 1, std::max(v1, v0 + 1)) - std::max<float>(v, v0);
                for (int u = int(u0);
                     u < std::max(int(std::ceil(u1)), int(u0) + 1) && u < source.width(); ++u) {
                    const float wx =
                        std::min<float>(u + 1, std::max(u1, u0 + 1)) - std::max<float>(u, u0);
                    sum = sum + source.at(u, v) * (wx * wy);
                    weight += wx * wy;
                }
            }
            // Dividing by the weight actually gathered keeps the brightness right where the window
            // is cut off at the source's edge.
            if (weight > 0) put(left + x, top + y, sum * (1 / weight), opacity, Blend::Over);
        }
    }
}

// The result has the size asked for even where the area leaves the canvas; those pixels keep the
// new canvas's initial value.
Canvas Canvas::crop(int x, int y, int width, int height) const {
    Canvas out(width, height);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            if (contains(x + px, y + py)) out.at(px, py) = at(x + px, y + py);
    return out;
}

void Canvas::fill(Rgba colour) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
}

namespace {

// One box blur of the values along rows (step 1) or columns (step width).
void boxPass(std::vector<float>& values, int count, int lines, int stride, int step, int radius) {
    // The results overwrite the values in place, so each line is copied first; otherwise the sum
    // would take in values already blurred.
    std::vector<float> line(count);
    // Places beyond the ends count as 0 but still belong to the divisor, so the edges fade out.
    // With radius 1, the values 0 3 0 become 1 1 1.
    const float scale = 1.f / float(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        float* start = values.data() + std::size_t(l) * stride;
        for (int i = 0; i < count; ++i)
            line[i] = start[std::size_t(i) * step];
        float sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < count) ? line[i] : 0;
        for (int i = 0; i < count; ++i) {
            start[std::size_t(i) * step] = sum * scale;
            // Slides the window by one value instead of adding it up again, so the cost does not
            // grow with the radius.
            const int out = i - radius, in = i + radius + 1;
            if (out >= 0) sum -= line[out];
            if (in < count) sum += line[in];
        }
    }
}

} // namespace

Mask Mask::blurred(int radius) const {
    const int r = std::max(radius / 2, 1); // three passes of r spread about as far as the radius
    // Each pass spreads r pixels, so three need 3r; the extra one leaves an empty rim. Radius 8
    // gives r 4 and grow 13. Even radius 0 blurs a little, since r is at least 1.
    const int grow = 3 * r + 1;
    Mask out(width_ + 2 * grow, height_ + 2 * grow);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            out.at(x + grow, y + grow) = at(x, y);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(out.values_, out.width_, out.height_, out.width_, 1, r);
        boxPass(out.values_, out.height_, out.width_, 1, out.width_, r);
    }
    // The caller places the result `grow` pixels up and left of the original.
    out.offset_ = grow;
    return out;
}

// Gives each pixel the strongest coverage found within the radius. The work per pixel grows with
// the square of the radius.
Mask Mask::dilated(int radius) const {
    Mask out(width_ + 2 * radius, height_ + 2 * radius);
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) {
            float best = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    const float d = std::sqrt(float(dx * dx + dy * dy));
                    if (d > radius + 0.5f) continue;
                    // Softens the rim by half a pixel: with radius 2, a distance of 1 counts fully
                    // and a distance of 2 counts half.
                    const float falloff = std::clamp(radius + 0.5f - d, 0.f, 1.f);
                    // The shifted coordinates start at -2 * radius, well outside the mask, hence
                    // sample and not at.
                    best = std::max(best, sample(x - radius + dx, y - radius + dy) * falloff);
                }
            out.at(x, y) = best;
        }
    out.offset_ = radius;
    return out;
}

} // namespace tavolle::demo
