#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/blit_internal.h"
#include "graphics/surface.h"

namespace tavolle::testing_support {

// A surface of the given size holding the given pixels row by row (zero where none given).
inline Surface makeSurface(int w, int h, std::initializer_list<Pixel> pixels = {},
                           bool transparent = false) {
    Surface s(w, h, transparent);
    std::copy(pixels.begin(), pixels.end(), s.pixels().begin());
    return s;
}

// The five copies, run alike: the one-to-one copies draw at the top-left corner of destRect.
enum class CopyOp { Blit, Stretch, Alpha, AlphaStretch, Threshold };

inline void runCopy(CopyOp op, const Surface& src, Surface& dest, const Rect& srcRect,
                    const Rect& destRect, int flags, int param) {
    switch (op) {
    case CopyOp::Blit:
        return src.Blit(dest, destRect.left, destRect.top, srcRect, flags, param);
    case CopyOp::Stretch:
        return src.StretchBlit(dest, destRect, srcRect, flags, param);
    case CopyOp::Alpha:
        return src.AlphaBlit(dest, destRect.left, destRect.top, srcRect, flags, param);
    case CopyOp::AlphaStretch:
        return src.AlphaStretchBlit(dest, destRect, srcRect, flags, param);
    case CopyOp::Threshold:
        return src.ThresholdBlit(dest, destRect.left, destRect.top, srcRect, flags, param);
    }
}

inline std::vector<Pixel> pixelsOf(const Surface& s) {
    return {s.pixels().begin(), s.pixels().end()};
}

// Runs body once on every blitter path this processor has, reference first.
template <class Body> void onEveryPath(Body body) {
    for (blit::BlitPath path :
         {blit::BlitPath::Reference, blit::BlitPath::Sse2, blit::BlitPath::Avx2}) {
        if (!blit::blitPathSupported(path)) continue;
        blit::setBlitPath(path);
        SCOPED_TRACE(std::string(blit::blitPathName(path)) + " path");
        body();
    }
    blit::setBlitPath(blit::defaultBlitPath());
}

} // namespace tavolle::testing_support
