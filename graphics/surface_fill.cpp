/*
 * Turns fills, lines and frames into rectangles for drawFill, cut to the surface's clip rectangle
 * first. Rectangles are half open, with right and bottom outside, whereas HLine and VLine include
 * both end points and add one when they build their rectangle. A frame is four such lines, and
 * Fill goes through FillRect.
 */
#include <algorithm>
#include <cstdint>

#include "graphics/blit_internal.h"
#include "graphics/surface.h"

namespace tavolle {
namespace {

blit::PixelArgs fillArgs(Pixel colour, int level) {
    blit::PixelArgs args;
    args.colour = colour;
    args.level = level;
    return args;
}

int clampToInt(std::int64_t v) {
    return int(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Cuts the inclusive run a..b to [lo, hi); false when none of it is left.
bool clampRun(int& a, int& b, int lo, int hi) {
    // An inverted run, with a greater than b, can pass this test and is refused by the last line
    // instead. A run of -3..12 cut to [0, 10) comes out as 0..9.
    if (b < lo || a >= hi) return false;
    a = std::max(a, lo);
    b = std::min(b, hi - 1);
    return b >= a;
}

} // namespace

void Surface::FillRect(int left, int top, int right, int bottom, Pixel colour, int mode,
                       int param) {
    if (empty()) return;
    blit::drawFill(*this, intersect({left, top, right, bottom}, clip_), blit::FillKind::Rect, mode,
                   fillArgs(colour, param));
}

void Surface::Fill(const Rect* rect, Pixel colour, int mode, int param) {
    const Rect r = rect ? *rect : bounds();
    FillRect(r.left, r.top, r.right, r.bottom, colour, mode, param);
}

void Surface::HLine(int x1, int x2, int y, Pixel colour, int mode, int param) {
    // The run is cut before the 1 is added, so x2 + 1 is at most the clip's right edge and cannot
    // overflow.
    if (!empty() && y >= clip_.top && y < clip_.bottom && clampRun(x1, x2, clip_.left, clip_.right))
        blit::drawFill(*this, {x1, y, x2 + 1, y + 1}, blit::FillKind::Line, mode,
                       fillArgs(colour, param));
}

void Surface::VLine(int x, int y1, int y2, Pixel colour, int mode, int param) {
    if (!empty() && x >= clip_.left && x < clip_.right && clampRun(y1, y2, clip_.top, clip_.bottom))
        blit::drawFill(*this, {x, y1, x + 1, y2 + 1}, blit::FillKind::Line, mode,
                       fillArgs(colour, param));
}

void Surface::FrameRect(int left, int top, int right, int bottom, Pixel colour, int mode,
                        int param) {
    // The edges in 64 bits: one less than INT32_MIN must not wrap round to a huge line.
    const int innerRight = clampToInt(std::int64_t(right) - 1);
    const int innerBottom = clampToInt(std::int64_t(bottom) - 1);
    // The sides leave out the corner rows, which the horizontal edges draw, so that a blending
    // mode does not hit a corner twice: top 10 and bottom 20 give edges on rows 10 and 19 and
    // sides on 11..18. A height of 2 gives an inverted run, which clampRun refuses.
    const int belowTop = clampToInt(std::int64_t(top) + 1);
    const int aboveBottom = clampToInt(std::int64_t(bottom) - 2);
    HLine(left, innerRight, top, colour, mode, param);
    HLine(left, innerRight, innerBottom, colour, mode, param);
    VLine(left, belowTop, aboveBottom, colour, mode, param);
    VLine(innerRight, belowTop, aboveBottom, colour, mode, param);
}

void Surface::Frame(const Rect* rect, Pixel colour, int mode, int param) {
    const Rect r = rect ? *rect : bounds();
    FrameRect(r.left, r.top, r.right, r.bottom, colour, mode, param);
}

} // namespace tavolle
