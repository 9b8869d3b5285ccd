/*
 * The blits here share three steps: choose the source, place the rectangle, hand the job to the
 * pixel drawing. fromSource skips empty surfaces and supplies a snapshot when source and
 * destination are one; placeCopy or placeStretch then works out each axis against the
 * destination's clip and fills a CopyJob; drawCopy, mosaicCopy or blurCopy does the drawing. A
 * placement that fails ends the call with nothing drawn. The job holds pointers to both surfaces,
 * so it must be used inside the callback, while a snapshot still exists.
 */
#include <algorithm>
#include <vector>

#include "graphics/blit_internal.h"
#include "graphics/surface.h"

namespace tavolle {
namespace {

using blit::Family;

// The one parameter goes into both fields, so the drawing finds the same number whether it reads a
// level or a colour.
blit::PixelArgs copyArgs(int param) {
    blit::PixelArgs args;
    args.level = param;
    args.colour = Pixel(param);
    return args;
}

// Runs draw with the source of a copy. A copy onto its own source reads a snapshot, so that it
// sees the picture as it was before the call, whatever order the rows are written in.
template <class Draw> void fromSource(const Surface& src, Surface& dest, Draw draw) {
    // Past this point neither surface is empty, so the callbacks need no check of their own.
    if (src.empty() || dest.empty()) return;
    if (&src != &dest) return draw(src);
    // The snapshot takes over the colour key too, because the callbacks ask the surface they are
    // given for transparent(), not the original.
    Surface copy(src.width(), src.height(), src.transparent());
    std::copy(src.pixels().begin(), src.pixels().end(), copy.pixels().begin());
    draw(copy);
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
    // Filled only when both axes were placed, so a false return leaves the caller's job as it was.
    job = {&src,          &dest,      columns.dest,   rows.dest,
           columns.count, rows.count, columns.source, rows.source};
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
    // The tables belong to the thread, not to this call, so source positions that point into them
    // outlast the return, until the next stretch on the same thread refills them.
    job = {&src,          &dest,      columns.dest,   rows.dest,
           columns.count, rows.count, columns.source, rows.source};
    return true;
}

} // namespace

void Surface::Blit(Surface& dest, int x, int y, const Rect& srcRect, int flags, int param) const {
    fromSource(*this, dest, [&](const Surface& src) {
        const int mode = blendMode(flags);
        blit::CopyJob job;
        if (flags & FlagMosaic) {
            // Mosaic reads the source forwards only, in modes 0, 16 and 32.
            if (mode != ModeCopy && mode != ModeDarken && mode != ModeLighten) return;
            // Flags go in as 0, so mirror and flip have no effect on a mosaic.
            if (param <= 0 || !placeCopy(src, dest, x, y, srcRect, 0, job)) return;
            // From 256 up the picture is a plain copy, even when darken or lighten was asked for.
            // Values 1 to 255 go to the mosaic, which also gets x, y and srcRect as they were
            // before clipping.
            if (param >= 256)
                blit::drawCopy(job, Family::Blit, ModeCopy, src.transparent(), copyArgs(param));
            else
                blit::mosaicCopy(job, x, y, srcRect, mode, param);
            return;
        }
        if (!placeCopy(src, dest, x, y, srcRect, flags, job)) return;
        // Blur has no colour-keyed form: with a key set on the source, nothing is drawn at all.
        if (mode != ModeBlur)
            blit::drawCopy(job, Family::Blit, mode, src.transparent(), copyArgs(param));
        else if (!src.transparent())
            blit::blurCopy(job, intersect(srcRect, src.bounds()));
    });
}

void Surface::StretchBlit(Surface& dest, const Rect& destRect, const Rect& srcRect, int flags,
                          int param) const {
    fromSource(*this, dest, [&](const Surface& src) {
        blit::CopyJob job;
        if (placeStretch(src, dest, destRect, srcRect, flags, job))
            blit::drawCopy(job, Family::Stretch, blendMode(flags), src.transparent(),
                           copyArgs(param));
    });
}

void Surface::AlphaBlit(Surface& dest, int x, int y, const Rect& srcRect, int flags,
                        int param) const {
    fromSource(*this, dest, [&](const Surface& src) {
        blit::CopyJob job;
        blit::PixelArgs args = copyArgs(param);
        args.keepDestAlpha = dest.hasAlpha();
        // The key argument is false whatever the source says, so a source made with a colour key
        // is not drawn by it here.
        if (placeCopy(src, dest, x, y, srcRect, flags, job))
            blit::drawCopy(job, Family::Alpha, blendMode(flags), false, args);
    });
}

void Surface::AlphaStretchBlit(Surface& dest, const Rect& destRect, const Rect& srcRect, int flags,
                               int param) const {
    fromSource(*this, dest, [&](const Surface& src) {
        blit::CopyJob job;
        if (placeStretch(src, dest, destRect, srcRect, flags, job))
            blit::drawCopy(job, Family::AlphaStretch, blendMode(flags), false, copyArgs(param));
    });
}

void Surface::ThresholdBlit(Surface& dest, int x, int y, const Rect& srcRect, int flags,
                            int param) const {
    fromSource(*this, dest, [&](const Surface& src) {
        blit::CopyJob job;
        // As in AlphaBlit, the source's colour key plays no part.
        if (placeCopy(src, dest, x, y, srcRect, flags, job))
            blit::drawCopy(job, Family::Threshold, blendMode(flags), false, copyArgs(param));
    });
}

} // namespace tavolle
