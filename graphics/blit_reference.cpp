// The reference path: every destination pixel from its own source pixel through the mode's
// formula, reading the source exactly where the placement says. Blur and mosaic live here
// too; both paths use them as they are.

#include <algorithm>

#include "graphics/blit_internal.h"
#include "graphics/pixel_math.h"

namespace tavolle::blit {

void referenceCopy(const CopyJob& job, const Blend& blend, const PixelArgs& args) {
    PixelArgs a = args;
    for (int j = 0; j < job.height; ++j) {
        const Pixel* source = job.source->row(job.rows.at(j));
        Pixel* dest = job.dest->row(job.y + j);
        a.y = job.y + j;
        for (int i = 0; i < job.width; ++i) {
            a.x = job.x + i;
            Pixel& d = dest[job.x + i];
            d = blend.pixel(source[job.columns.at(i)], d, a);
        }
    }
}

void referenceFill(Surface& dest, const Rect& visible, const Blend& blend, const PixelArgs& args) {
    PixelArgs a = args;
    for (a.y = visible.top; a.y < visible.bottom; ++a.y) {
        Pixel* row = dest.row(a.y);
        for (a.x = visible.left; a.x < visible.right; ++a.x)
            row[a.x] = blend.pixel(0, row[a.x], a);
    }
}

namespace {

// (4 x centre + the four neighbours) / 8 per byte, truncated.
Pixel blurPixel(Pixel centre, Pixel up, Pixel down, Pixel left, Pixel right) {
    Pixel result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto c = [shift](Pixel p) { return (p >> shift) & 0xFF; };
        const Pixel sum = 4 * c(centre) + c(up) + c(down) + c(left) + c(right);
        result |= (sum / 8) << shift;
    }
    return result;
}

} // namespace

void blurCopy(const CopyJob& job, const Rect& area) {
    const Surface& src = *job.source;
    // A missing neighbour is replaced by the opposite one, or by the centre when the source
    // rectangle is a single pixel across.
    auto neighbours = [](int c, int lo, int hi, int& before, int& after) {
        before = c - 1 >= lo ? c - 1 : c + 1 < hi ? c + 1 : c;
        after = c + 1 < hi ? c + 1 : before;
    };
    for (int j = 0; j < job.height; ++j) {
        const int sy = job.rows.at(j);
        int up, down;
        neighbours(sy, area.top, area.bottom, up, down);
        Pixel* dest = job.dest->row(job.y + j) + job.x;
        for (int i = 0; i < job.width; ++i) {
            const int sx = job.columns.at(i);
            int left, right;
            neighbours(sx, area.left, area.right, left, right);
            dest[i] = blurPixel(src.at(sx, sy), src.at(sx, up), src.at(sx, down), src.at(left, sy),
                                src.at(right, sy));
        }
    }
}

void mosaicCopy(const CopyJob& job, int originX, int originY, const Rect& srcRect, int mode,
                int b) {
    using namespace pixel;
    // Block size and the offset of the first block: modes 0 and 16 grow finer as b rises,
    // mode 32 coarser.
    const int q = mode == ModeLighten ? (b + 3) / 4 : (259 - b) / 4;
    const int o = mode == ModeLighten ? -((b + 3) / 8) : -((259 - b) / 8);
    const Rect area = intersect(srcRect, job.source->bounds());
    const bool keyed = job.source->transparent();

    // Blocks are laid on the unclipped rectangle; clipping only cuts them.
    const int x0 = job.x - originX, x1 = x0 + job.width;
    const int y0 = job.y - originY, y1 = y0 + job.height;
    auto firstBlock = [q, o](int from) { return o + (from - o) / q * q; };
    for (int by = firstBlock(y0); by < y1; by += q) {
        const int sy = std::clamp(srcRect.top + std::max(by, 0), area.top, area.bottom - 1);
        const int top = std::max(by, y0), bottom = std::min(by + q, y1);
        for (int bx = firstBlock(x0); bx < x1; bx += q) {
            const int sx = std::clamp(srcRect.left + std::max(bx, 0), area.left, area.right - 1);
            const Pixel p = job.source->at(sx, sy);
            if (keyed && p == 0) continue;
            const Pixel value = mode == ModeCopy     ? p
                                : mode == ModeDarken ? scale(p, b)
                                                     : lighten(p, b);
            const int left = std::max(bx, x0), right = std::min(bx + q, x1);
            for (int y = top; y < bottom; ++y)
                std::fill(job.dest->row(originY + y) + originX + left,
                          job.dest->row(originY + y) + originX + right, value);
        }
    }
}

} // namespace tavolle::blit
