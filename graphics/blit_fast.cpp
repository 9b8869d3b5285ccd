// The fast path: one row kernel per call, chosen from the mode and its parameter, run over
// source rows laid out forwards (mirrored and stretched rows are first gathered into a small
// buffer). The modes that dominate a frame have vectorised rows; the others run their formula
// over the row.

#include "graphics/blit_internal.h"

#if TAVOLLE_BLIT_X86

#include <algorithm>
#include <cstring>

#include "graphics/pixel_math.h"

namespace tavolle::blit {
namespace {

void copyRow(Pixel* d, const Pixel* s, int n, const PixelArgs&) {
    std::memcpy(d, s, std::size_t(n) * sizeof(Pixel));
}

void solidRow(Pixel* d, const Pixel*, int n, const PixelArgs& a) {
    std::fill_n(d, n, a.colour);
}

void fillSolid(Pixel* d, int n, const PixelArgs& a) {
    std::fill_n(d, n, a.colour);
}

// Plain loops that the compiler vectorises as well as hand-written code would.
void fillHalf(Pixel* d, int n, const PixelArgs& a) {
    const Pixel c = a.colour & 0xFFFEFEFEu;
    for (int i = 0; i < n; ++i)
        d[i] = ((d[i] & 0xFFFEFEFEu) + c) >> 1;
}

void fillInvert(Pixel* d, int n, const PixelArgs&) {
    for (int i = 0; i < n; ++i)
        d[i] = ~d[i];
}

// A row kernel with the arguments it runs with (some modes reduce to another at the ends of
// their level range, with a fixed colour).
struct Choice {
    SourceRow row = nullptr; // null: the call draws nothing
    PixelArgs args;
};

Choice with(SourceRow row, const PixelArgs& a) {
    return {row, a};
}
Choice withColour(SourceRow row, PixelArgs a, Pixel colour) {
    a.colour = colour;
    return {row, a};
}

Choice chooseCopyRow(const SimdRows& v, int mode, bool keyed, const PixelArgs& a,
                     const Blend& blend) {
    const int L = a.level;
    const SourceRow copy = keyed ? v.keyedCopy : copyRow;
    const SourceRow solid = keyed ? v.solidKeyed : solidRow;
    switch (mode) {
    case ModeCopy:
        return with(copy, a);
    case ModeSolid:
        return with(solid, a);
    case ModeDarken:
        if (L <= 0) return withColour(solid, a, 0);
        if (L >= 256) return with(copy, a);
        return with(keyed ? v.darkenKeyed : v.darken, a);
    case ModeLighten:
        if (L <= 0) return with(copy, a);
        if (L >= 256) return withColour(solid, a, pixel::White);
        return with(keyed ? v.lightenKeyed : v.lighten, a);
    case ModeOpacity:
        if (L <= 0) return {};
        if (L >= 256) return with(copy, a);
        return with(keyed ? v.opacityKeyed : v.opacity, a);
    // Adding or subtracting the empty pixel changes nothing, so the key needs no test.
    case ModeAdd:
        if (L <= 0) return {};
        return with(L >= 256 ? v.addFull : v.addScaled, a);
    case ModeSubtract:
        if (L <= 0) return {};
        return with(L >= 256 ? v.subtractFull : v.subtractScaled, a);
    default:
        return with(blend.row, a);
    }
}

Choice chooseAlphaRow(const SimdRows& v, int mode, const PixelArgs& a, const Blend& blend) {
    const int L = a.level;
    const SourceRow copy = a.keepDestAlpha ? v.alphaCopyKeepDestAlpha : v.alphaCopy;
    switch (mode) {
    case ModeCopy:
        return with(copy, a);
    case ModeSolid:
        return with(v.alphaSolid, a);
    case ModeDarken:
        if (L <= 0) return withColour(v.alphaSolid, a, 0);
        if (L >= 256) return with(copy, a);
        return with(v.alphaDarken, a);
    case ModeOpacity:
        if (L <= 0) return {};
        if (L >= 256) return with(copy, a);
        return with(v.alphaOpacity, a);
    case ModeShadow: {
        if (L <= 0) return {};
        PixelArgs clamped = a;
        clamped.level = std::min(L, 256);
        return with(v.alphaShadow, clamped);
    }
    case ModeAdd:
    case ModeSubtract:
        return chooseCopyRow(v, mode, false, a, blend);
    default:
        return with(blend.row, a);
    }
}

Choice chooseThresholdRow(const SimdRows& v, int mode, const PixelArgs& a, const Blend& blend) {
    switch (mode) {
    case ModeOpacity:
        if (a.level <= 0) return {};
        if (a.level >= 256) return with(copyRow, a);
        return with(v.thresholdOpacity, a);
    case ModeCopy:
    case ModeAdd:
    case ModeSubtract:
        return chooseCopyRow(v, mode, false, a, blend);
    default:
        return with(blend.row, a);
    }
}

struct FillChoice {
    FillRow row = nullptr; // null: the call draws nothing
    PixelArgs args;
};

FillChoice chooseFillRow(const SimdRows& v, int mode, const PixelArgs& a, const Blend& blend) {
    const int L = a.level;
    // Add and subtract take the colour whole at L >= 256, scaled below.
    auto levelled = [&a, L] {
        PixelArgs b = a;
        b.colour = L >= 256 ? a.colour : pixel::scale(a.colour, L);
        return b;
    };
    switch (mode) {
    case ModeCopy:
        return {fillSolid, a};
    case ModeHalf:
        return {fillHalf, a};
    case ModeInvert:
        return {fillInvert, a};
    case ModeOpacity:
        if (L <= 0) return {};
        return {L >= 256 ? fillSolid : v.fillOpacity, a};
    case ModeAdd:
        if (L <= 0) return {};
        return {v.fillAdd, levelled()};
    case ModeSubtract:
        if (L <= 0) return {};
        return {v.fillSubtract, levelled()};
    default:
        return {blend.fill, a};
    }
}

// Source pixels i .. i + n - 1 of a row read backwards or through a stretch table.
void gather(Pixel* out, const Pixel* row, const SourceAxis& columns, int i, int n) {
    if (columns.map) {
        const int* map = columns.map + i;
        for (int k = 0; k < n; ++k)
            out[k] = row[map[k]];
    } else {
        const Pixel* s = row + columns.first - i;
        for (int k = 0; k < n; ++k)
            out[k] = s[-k];
    }
}

} // namespace

void fastCopy(const CopyJob& job, Family family, int mode, bool keyed, const Blend& blend,
              const PixelArgs& args) {
    const SimdRows& v = simdRowsOf(blitPath());
    const Choice choice = family == Family::Alpha || family == Family::AlphaStretch
                              ? chooseAlphaRow(v, mode, args, blend)
                          : family == Family::Threshold
                              ? chooseThresholdRow(v, mode, args, blend)
                              : chooseCopyRow(v, mode, keyed, args, blend);
    if (!choice.row) return;
    const bool forwards = !job.columns.map && job.columns.step == 1;
    // A plain copy gathers straight into the destination, and a stretched one copies the
    // row above when it samples the same source row again.
    const bool plainCopy = choice.row == copyRow;
    const std::size_t rowBytes = std::size_t(job.width) * sizeof(Pixel);

    PixelArgs a = choice.args;
    for (int j = 0; j < job.height; ++j) {
        const int sy = job.rows.at(j);
        const Pixel* source = job.source->row(sy);
        Pixel* dest = job.dest->row(job.y + j) + job.x;
        a.x = job.x;
        a.y = job.y + j;
        if (forwards) {
            choice.row(dest, source + job.columns.first, job.width, a);
        } else if (plainCopy) {
            if (j > 0 && sy == job.rows.at(j - 1))
                std::memcpy(dest, dest - job.dest->pitch(), rowBytes);
            else
                gather(dest, source, job.columns, 0, job.width);
        } else {
            // Gathered a piece at a time into a buffer that stays in the first-level cache.
            constexpr int Piece = 256;
            Pixel piece[Piece];
            for (int i = 0; i < job.width; i += Piece) {
                const int n = std::min(Piece, job.width - i);
                gather(piece, source, job.columns, i, n);
                a.x = job.x + i;
                choice.row(dest + i, piece, n, a);
            }
        }
    }
}

void fastFill(Surface& dest, const Rect& visible, int mode, const Blend& blend,
              const PixelArgs& args) {
    const FillChoice choice = chooseFillRow(simdRowsOf(blitPath()), mode, args, blend);
    if (!choice.row) return;
    PixelArgs a = choice.args;
    a.x = visible.left;
    for (a.y = visible.top; a.y < visible.bottom; ++a.y)
        choice.row(dest.row(a.y) + visible.left, visible.width(), a);
}

} // namespace tavolle::blit

#endif // TAVOLLE_BLIT_X86
