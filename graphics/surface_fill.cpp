#include <algorithm>

#include "graphics/surface.h"

namespace tavolle {

void Surface::FillRect(int left, int top, int right, int bottom, Pixel colour, int mode,
                       int param) {
    (void)param;
    const Rect r = intersect({left, top, right, bottom}, clip_);
    if (empty() || r.empty() || mode != ModeCopy)
        return;
    for (int y = r.top; y < r.bottom; ++y)
        std::fill_n(row(y) + r.left, r.width(), colour);
}

void Surface::Fill(const Rect* rect, Pixel colour, int mode, int param) {
    const Rect r = rect ? *rect : bounds();
    FillRect(r.left, r.top, r.right, r.bottom, colour, mode, param);
}

void Surface::HLine(int, int, int, Pixel, int, int) {}
void Surface::VLine(int, int, int, Pixel, int, int) {}
void Surface::FrameRect(int, int, int, int, Pixel, int, int) {}
void Surface::Frame(const Rect*, Pixel, int, int) {}

} // namespace tavolle
