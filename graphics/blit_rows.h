#pragma once

// Row kernels: the unit of work of the fast blitter. A copy or fill is cut into rows of the
// destination, each with its source pixels laid out forwards in memory, and one kernel, chosen
// once per call, processes every row. This header is shared with the vectorised translation
// units, which are compiled for other instruction sets, so it holds declarations only.

#include <cstdint>

#include "graphics/blend.h"

// The vectorised rows exist for x86 processors only; elsewhere every copy and fill takes the
// reference path.
#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
#define TAVOLLE_BLIT_X86 1
#else
#define TAVOLLE_BLIT_X86 0
#endif

namespace tavolle::blit {

// Everything a blend formula may read besides the two pixels.
struct PixelArgs {
    int level = 0;    // the mode's level (0..256 scale)
    Pixel colour = 0; // the mode's colour
    int x = 0;        // destination position of the pixel (of a row's first pixel)
    int y = 0;
    bool keepDestAlpha = false; // per-pixel-alpha copy onto a surface with meaningful alpha
};

// d[i] := blend of s[i] and d[i] for i < n.
using SourceRow = void (*)(Pixel* d, const Pixel* s, int n, const PixelArgs& args);
// d[i] := blend of args.colour and d[i] for i < n.
using FillRow = void (*)(Pixel* d, int n, const PixelArgs& args);

// The vectorised rows of one instruction set; each one is bit-identical with the reference
// formula of the mode and parameter range its name gives.
struct SimdRows {
    SourceRow keyedCopy;  // s, or d where s = 0
    SourceRow solidKeyed; // colour where s != 0
    SourceRow opacity;    // lerp(s, d, 256 - L), 0 < L < 256
    SourceRow opacityKeyed;
    SourceRow darken;      // scale(s, L), 0 < L < 256
    SourceRow darkenKeyed; // nz(scale(s, L) | alpha of s), s != 0
    SourceRow lighten;     // s + scale(~s, L), 0 < L < 256
    SourceRow lightenKeyed;
    SourceRow addScaled;      // addsat(d, scale(s, L)), 0 < L < 256
    SourceRow addFull;        // addsat(d, s)
    SourceRow subtractScaled; // subsat(d, scale(s, L)), 0 < L < 256
    SourceRow subtractFull;   // subsat(d, s)
    SourceRow alphaCopy;      // per-pixel alpha, mode 0
    SourceRow alphaCopyKeepDestAlpha;
    SourceRow alphaSolid;       // per-pixel alpha, mode 1
    SourceRow alphaDarken;      // per-pixel alpha, mode 16, 0 < L < 256
    SourceRow alphaOpacity;     // per-pixel alpha, mode 128, 0 < L < 256
    SourceRow alphaShadow;      // per-pixel alpha, shadow, 0 < L <= 256
    SourceRow thresholdOpacity; // threshold cross-fade, 0 < L < 256
    FillRow fillOpacity;        // lerp(colour, d, 256 - L), 0 < L < 256
    FillRow fillAdd;            // addsat(d, colour)
    FillRow fillSubtract;       // subsat(d, colour)
};

#if TAVOLLE_BLIT_X86
const SimdRows& sse2Rows();
const SimdRows& avx2Rows(); // only on processors with AVX2
#endif

} // namespace tavolle::blit
