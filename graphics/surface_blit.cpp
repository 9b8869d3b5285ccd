#include <algorithm>
#include <vector>

#include "graphics/blit_internal.h"
#include "graphics/surface.h"

namespace tavolle {
namespace {

using blit::Family;

blit::PixelArgs copyArgs(int param) {
    blit::PixelArgs args;
    args.level = param;
    args.colour = Pixel(param);
    return args;
}

// A copy of a surface that is about to be drawn onto itself, so that the copy reads the
// picture as it was before the call, whatever order the rows are written in.
Surface snapshot(const Surface& s) {
    Surface copy(s.width(), s.height(), s.transparent());
    std::copy(s.pixels().begin(), s.pixels().end(), copy.pixels().begin());
    if (s.hasAlpha())
        copy.SetHasAlpha();
    return copy;
}

bool placeCopy(const Surface& src, Surface& dest, int x, int y, const Rect& srcRect, int flags,
               blit::CopyJob& job) {
    blit::AxisPlacement columns, rows;
    const Rect& clip = dest.clip();
    if (!blit::placeAxis(srcRect.left, srcRect.right, src.width(), x, clip.left, clip.right,
                         flags & FlagMirror, columns) ||
        !blit::placeAxis(srcRect.top, srcRect.bottom, src.height(), y, clip.top, clip.bottom,
                         flags & FlagFlip, rows))
        return false;
    job = {&src, &dest, columns.dest, rows.dest, columns.count, rows.count, columns.source,
           rows.source};
    return true;
}

bool placeStretch(const Surface& src, Surface& dest, const Rect& destRect, const Rect& srcRect,
                  int flags, blit::CopyJob& job) {
    // The per-column and per-row source tables, kept between calls.
    thread_local std::vector<int> columnTable, rowTable;
    blit::AxisPlacement columns, rows;
    const Rect& clip = dest.clip();
    if (!blit::placeStretchAxis(srcRect.left, srcRect.right, src.width(), destRect.left,
                                destRect.right, clip.left, clip.right, flags & FlagMirror,
                                columnTable, columns) ||
        !blit::placeStretchAxis(srcRect.top, srcRect.bottom, src.height(), destRect.top,
                                destRect.bottom, clip.top, clip.bottom, flags & FlagFlip, rowTable,
                                rows))
        return false;
    job = {&src, &dest, columns.dest, rows.dest, columns.count, rows.count, columns.source,
           rows.source};
    return true;
}

} // namespace

void Surface::Blit(Surface& dest, int x, int y, const Rect& srcRect, int flags, int param) const {
    if (&dest == this && !empty())
        return snapshot(*this).Blit(dest, x, y, srcRect, flags, param);
    if (empty() || dest.empty())
        return;
    const int mode = blendMode(flags);
    blit::CopyJob job;
    if (flags & FlagMosaic) {
        // Mosaic reads the source forwards only, in modes 0, 16 and 32.
        if (mode != ModeCopy && mode != ModeDarken && mode != ModeLighten)
            return;
        if (param <= 0 || !placeCopy(*this, dest, x, y, srcRect, 0, job))
            return;
        if (param >= 256)
            blit::drawCopy(job, Family::Blit, ModeCopy, transparent_, copyArgs(param));
        else
            blit::mosaicCopy(job, x, y, srcRect, mode, param);
        return;
    }
    if (!placeCopy(*this, dest, x, y, srcRect, flags, job))
        return;
    if (mode == ModeBlur) {
        if (!transparent_)
            blit::blurCopy(job, intersect(srcRect, bounds()));
        return;
    }
    blit::drawCopy(job, Family::Blit, mode, transparent_, copyArgs(param));
}

void Surface::StretchBlit(Surface& dest, const Rect& destRect, const Rect& srcRect, int flags,
                          int param) const {
    if (&dest == this && !empty())
        return snapshot(*this).StretchBlit(dest, destRect, srcRect, flags, param);
    blit::CopyJob job;
    if (empty() || dest.empty() || !placeStretch(*this, dest, destRect, srcRect, flags, job))
        return;
    blit::drawCopy(job, Family::Stretch, blendMode(flags), transparent_, copyArgs(param));
}

void Surface::AlphaBlit(Surface& dest, int x, int y, const Rect& srcRect, int flags,
                        int param) const {
    if (&dest == this && !empty())
        return snapshot(*this).AlphaBlit(dest, x, y, srcRect, flags, param);
    blit::CopyJob job;
    if (empty() || dest.empty() || !placeCopy(*this, dest, x, y, srcRect, flags, job))
        return;
    blit::PixelArgs args = copyArgs(param);
    args.keepDestAlpha = dest.hasAlpha();
    blit::drawCopy(job, Family::Alpha, blendMode(flags), false, args);
}

void Surface::AlphaStretchBlit(Surface& dest, const Rect& destRect, const Rect& srcRect,
                               int flags, int param) const {
    if (&dest == this && !empty())
        return snapshot(*this).AlphaStretchBlit(dest, destRect, srcRect, flags, param);
    blit::CopyJob job;
    if (empty() || dest.empty() || !placeStretch(*this, dest, destRect, srcRect, flags, job))
        return;
    blit::drawCopy(job, Family::AlphaStretch, blendMode(flags), false, copyArgs(param));
}

void Surface::ThresholdBlit(Surface& dest, int x, int y, const Rect& srcRect, int flags,
                            int param) const {
    if (&dest == this && !empty())
        return snapshot(*this).ThresholdBlit(dest, x, y, srcRect, flags, param);
    blit::CopyJob job;
    if (empty() || dest.empty() || !placeCopy(*this, dest, x, y, srcRect, flags, job))
        return;
    blit::drawCopy(job, Family::Threshold, blendMode(flags), false, copyArgs(param));
}

} // namespace tavolle
