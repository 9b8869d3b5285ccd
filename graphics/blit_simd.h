#pragma once

// The vectorised row kernels, written once over an instruction-set traits type V and
// instantiated by blit_sse2.cpp and blit_avx2.cpp (each with its own V in an unnamed namespace,
// so that no code compiled for one instruction set is shared with the other).
//
// V provides: T (a vector of `lanes` pixels), load/store/set1, bitwise and/or/andNot/xor,
// add32/sub32, add16/sub16/mullo16, shifts srli16/slli16/srli32/slli32 by a constant,
// adds8/add8/subs8/sub8, eq32, gt32 (signed), select(mask, a, b), bits(mask) (a bit per byte,
// allBits when all are set), and alphaInHalves(p, greenAlpha(p)) (each pixel's alpha byte in
// both 16-bit halves of its lane); oneInstructionSelect says whether select is a single
// instruction.
//
// Channels are worked in 16-bit lanes: red and blue of a pixel sit in the two 16-bit halves of
// its 32-bit lane (mask 0x00FF00FF), green and alpha likewise after a shift by 8. Every
// product of a channel and a weight of at most 256 fits in 16 bits.

#include <cstdint>
#include <cstring>

#include "graphics/blit_rows.h"

namespace tavolle::blit {

template <class V> struct Simd {
    using T = typename V::T;

    static T c(Pixel v) { return V::set1(v); }
    static T isZero(T v) { return V::eq32(v, V::set1(0)); }
    // A weight per 32-bit lane (0..256 in the low half) copied into the high half.
    static T pair(T k) { return V::or_(k, V::template slli32<16>(k)); }
    static T pair(int k) { return V::set1(Pixel(k) * 0x10001u); }
    static T alpha(T s) { return V::template srli32<24>(s); }
    // Green in the low 16-bit half of each lane, alpha in the high half (dropped later).
    static T greenAlpha(T p) { return V::template srli16<8>(p); }

    // scale(p, k): red, green and blue times k/256, alpha 0.
    static T scale(T p, T kk) {
        const T rb = V::template srli16<8>(V::mullo16(V::and_(p, c(0x00FF00FF)), kk));
        const T g = V::and_(V::mullo16(greenAlpha(p), kk), c(0x0000FF00));
        return V::or_(rb, g);
    }

    // lerp(p, q, k) per channel: (p * 256 + (q - p) * k) >> 8. The exact value lies in
    // 0..65280, so computing it modulo 2^16 gives it exactly.
    static T lerp(T p, T q, T kk) {
        const T prb = V::and_(p, c(0x00FF00FF));
        const T qrb = V::and_(q, c(0x00FF00FF));
        const T rb = V::template srli16<8>(
            V::add16(V::template slli16<8>(prb), V::mullo16(V::sub16(qrb, prb), kk)));
        const T pg = greenAlpha(p);
        const T g =
            V::add16(V::template slli16<8>(pg), V::mullo16(V::sub16(greenAlpha(q), pg), kk));
        return V::or_(rb, V::and_(g, c(0x0000FF00)));
    }

    // addsat / subsat: saturating colour channels, wrapping alpha byte.
    static T addsat(T d, T s) {
        return V::or_(V::and_(V::adds8(d, s), c(0x00FFFFFF)),
                      V::and_(V::add8(d, s), c(0xFF000000)));
    }
    static T subsat(T d, T s) {
        return V::or_(V::and_(V::subs8(d, s), c(0x00FFFFFF)),
                      V::and_(V::sub8(d, s), c(0xFF000000)));
    }

    // Coverage of a per-pixel-alpha source at level L: L where a = 0, else (a * L) >> 8.
    static T coverage(T a, T level) {
        const T scaled = V::template srli32<8>(V::mullo16(a, level));
        return V::select(isZero(a), level, scaled);
    }

    // d unchanged where s is the empty pixel.
    static T keyed(T s, T d, T r) { return V::select(isZero(s), d, r); }
};

// --- the blend of one vector ----------------------------------------------------------
// Each kernel takes the call's arguments and returns the blend of one source and one
// destination vector, with its constants made once per row.

template <class V> struct Kernels {
    using T = typename V::T;
    using S = Simd<V>;

    static auto keyedCopy(const PixelArgs&) {
        return [](T s, T d) { return S::keyed(s, d, s); };
    }
    static auto solidKeyed(const PixelArgs& a) {
        return [colour = V::set1(a.colour)](T s, T d) { return S::keyed(s, d, colour); };
    }
    template <bool Keyed> static auto opacity(const PixelArgs& a) {
        return [k = S::pair(256 - a.level)](T s, T d) {
            const T r = S::lerp(s, d, k);
            return Keyed ? S::keyed(s, d, r) : r;
        };
    }
    static auto darken(const PixelArgs& a) {
        return [k = S::pair(a.level)](T s, T) { return S::scale(s, k); };
    }
    // nz(scale(s, L) with the alpha byte of s, s), where s is not empty.
    static auto darkenKeyed(const PixelArgs& a) {
        return [k = S::pair(a.level)](T s, T d) {
            const T v = V::or_(S::scale(s, k), V::and_(s, S::c(0xFF000000)));
            return S::keyed(s, d, V::or_(v, V::and_(S::isZero(v), S::c(1))));
        };
    }
    template <bool Keyed> static auto lighten(const PixelArgs& a) {
        return [k = S::pair(a.level)](T s, T d) {
            const T r = V::add32(s, S::scale(V::xor_(s, S::c(0xFFFFFFFF)), k));
            return Keyed ? S::keyed(s, d, r) : r;
        };
    }
    // The scaled source has alpha 0, so the plain saturating add and subtract are exact.
    static auto addScaled(const PixelArgs& a) {
        return [k = S::pair(a.level)](T s, T d) { return V::adds8(d, S::scale(s, k)); };
    }
    static auto addFull(const PixelArgs&) {
        return [](T s, T d) { return S::addsat(d, s); };
    }
    static auto subtractScaled(const PixelArgs& a) {
        return [k = S::pair(a.level)](T s, T d) { return V::subs8(d, S::scale(s, k)); };
    }
    static auto subtractFull(const PixelArgs&) {
        return [](T s, T d) { return S::subsat(d, s); };
    }

    // Per-pixel alpha, mode 0: s where a = 0, d under the empty pixel, else lerp(s, d, 256 - a),
    // computed as (d * 256 + (s - d) * a) >> 8, the same exact value with the source's alpha
    // byte itself as the weight; optionally with the alpha byte of d. `empty` marks the empty
    // source pixels, `opaque` those with alpha 0 (the empty ones too), sg = greenAlpha(s) and
    // a = alphaInHalves(s, sg).
    template <bool KeepDestAlpha> static T alphaBlend(T s, T d, T empty, T opaque, T sg, T a) {
        // Without a one-instruction select, the opaque pixels are cheaper as weight 256, which
        // gives s itself (its alpha byte is 0); the alpha byte of d must not be kept then.
        constexpr bool opaqueByWeight = !KeepDestAlpha && !V::oneInstructionSelect;
        if (opaqueByWeight) a = V::or_(a, V::and_(opaque, S::c(0x01000100)));
        const T drb = V::and_(d, S::c(0x00FF00FF));
        const T rb = V::template srli16<8>(V::add16(
            V::template slli16<8>(d), V::mullo16(V::sub16(V::and_(s, S::c(0x00FF00FF)), drb), a)));
        const T g =
            V::add16(V::and_(d, S::c(0xFF00FF00)), V::mullo16(V::sub16(sg, S::greenAlpha(d)), a));
        T r = V::or_(rb, V::and_(g, S::c(0x0000FF00)));
        if (KeepDestAlpha) r = V::or_(r, V::and_(d, S::c(0xFF000000)));
        if (!opaqueByWeight) r = V::select(opaque, s, r);
        return V::select(empty, d, r);
    }
    template <bool KeepDestAlpha> static auto alphaCopy(const PixelArgs&) {
        return [](T s, T d) {
            const T sg = S::greenAlpha(s);
            const T a = V::alphaInHalves(s, sg);
            return alphaBlend<KeepDestAlpha>(s, d, S::isZero(s), S::isZero(a), sg, a);
        };
    }
    // Per-pixel alpha, mode 1: colour where a = 0, else lerp(colour, d, 256 - a).
    static auto alphaSolid(const PixelArgs& args) {
        return [colour = V::set1(args.colour)](T s, T d) {
            const T a = S::alpha(s);
            const T r = S::lerp(colour, d, S::pair(V::sub32(S::c(256), a)));
            return S::keyed(s, d, V::select(S::isZero(a), colour, r));
        };
    }
    // Per-pixel alpha, mode 16: s where a = 0, else lerp(scale(s, L), d, 256 - a).
    static auto alphaDarken(const PixelArgs& args) {
        return [k = S::pair(args.level)](T s, T d) {
            const T a = S::alpha(s);
            const T r = S::lerp(S::scale(s, k), d, S::pair(V::sub32(S::c(256), a)));
            return S::keyed(s, d, V::select(S::isZero(a), s, r));
        };
    }
    // Per-pixel alpha, mode 128: lerp(s, d, 256 - coverage).
    static auto alphaOpacity(const PixelArgs& args) {
        return [level = V::set1(Pixel(args.level))](T s, T d) {
            const T k = V::sub32(S::c(256), S::coverage(S::alpha(s), level));
            return S::keyed(s, d, S::lerp(s, d, S::pair(k)));
        };
    }
    // Shadow: scale(d, 256 - coverage) under every non-empty source pixel.
    static auto alphaShadow(const PixelArgs& args) {
        return [level = V::set1(Pixel(args.level))](T s, T d) {
            const T k = V::sub32(S::c(256), S::coverage(S::alpha(s), level));
            return S::keyed(s, d, S::scale(d, S::pair(k)));
        };
    }
    // Threshold cross-fade: u = 512 - a - 2L; s where u <= 0, d where u >= 256, else
    // lerp(s, d, u).
    static auto thresholdOpacity(const PixelArgs& args) {
        return [base = V::set1(Pixel(512 - 2 * args.level))](T s, T d) {
            const T u = V::sub32(base, S::alpha(s));
            const T r = V::select(V::gt32(S::c(1), u), s, S::lerp(s, d, S::pair(u)));
            return V::select(V::gt32(u, S::c(255)), d, r);
        };
    }
};

// --- rows --------------------------------------------------------------------------------

// Runs op over whole vectors, then over the last partial vector through a small buffer, so
// that every pixel goes through the same instructions. sourceStep 1 walks a source row;
// 0 reads the same vector of source pixels again and again (a fill's colour).
template <class V, class Op>
inline void rowLoop(Pixel* d, const Pixel* s, int sourceStep, int n, const Op& op) {
    int i = 0;
    for (; i + V::lanes <= n; i += V::lanes)
        V::store(d + i, op(V::load(s + i * sourceStep), V::load(d + i)));
    if (i < n) {
        Pixel ts[V::lanes] = {};
        Pixel td[V::lanes] = {};
        const std::size_t bytes = std::size_t(n - i) * sizeof(Pixel);
        std::memcpy(ts, s + i * sourceStep, bytes);
        std::memcpy(td, d + i, bytes);
        V::store(td, op(V::load(ts), V::load(td)));
        std::memcpy(d + i, td, bytes);
    }
}

template <class V, auto Make> void sourceRow(Pixel* d, const Pixel* s, int n, const PixelArgs& a) {
    rowLoop<V>(d, s, 1, n, Make(a));
}

// Asks for the pixels a kilobyte ahead of p: a frame that comes from memory streams in while the
// row works, where the processor's own prefetch alone left the blit waiting (from memory, the
// alpha copy of dense alpha took 1.3 times as long without it). The address is computed as an
// integer, as it may lie beyond the row; a prefetch never faults.
inline void prefetchAhead(const Pixel* p) {
    constexpr std::uintptr_t distance = 256 * sizeof(Pixel);
    __builtin_prefetch(
        reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + distance));
}

// The alpha copy's row, two vectors at a time: sprites are mostly empty or opaque, so a pair of
// empty source vectors is skipped without touching the destination, and a pair of opaque ones
// is stored without reading it; any other pair takes the formula, which gives every pixel its
// own case without a branch. With a test per pair instead of per vector, a picture whose pixels
// change kind at random (dense alpha, masks of noise) takes the formula nearly every time and
// the test stays predictable, and the two blends are independent work for the processor.
template <class V, bool KeepDestAlpha>
void alphaCopyRow(Pixel* d, const Pixel* s, int n, const PixelArgs& args) {
    using T = typename V::T;
    using S = Simd<V>;
    using K = Kernels<V>;
    constexpr int step = 2 * V::lanes;
    int i = 0;
    for (; i + step <= n; i += step) {
        prefetchAhead(s + i);
        prefetchAhead(d + i);
        const T s0 = V::load(s + i), s1 = V::load(s + i + V::lanes);
        const T empty0 = S::isZero(s0), empty1 = S::isZero(s1);
        const int emptyBits0 = V::bits(empty0), emptyBits1 = V::bits(empty1);
        if ((emptyBits0 & emptyBits1) == V::allBits) continue;
        const T sg0 = S::greenAlpha(s0), sg1 = S::greenAlpha(s1);
        const T a0 = V::alphaInHalves(s0, sg0), a1 = V::alphaInHalves(s1, sg1);
        const T opaque0 = S::isZero(a0), opaque1 = S::isZero(a1);
        // Opaque and not empty, every pixel of both.
        if (((V::bits(opaque0) ^ emptyBits0) & (V::bits(opaque1) ^ emptyBits1)) == V::allBits) {
            V::store(d + i, s0);
            V::store(d + i + V::lanes, s1);
            continue;
        }
        const T r0 =
            K::template alphaBlend<KeepDestAlpha>(s0, V::load(d + i), empty0, opaque0, sg0, a0);
        const T r1 = K::template alphaBlend<KeepDestAlpha>(s1, V::load(d + i + V::lanes), empty1,
                                                           opaque1, sg1, a1);
        V::store(d + i, r0);
        V::store(d + i + V::lanes, r1);
    }
    if (i < n) rowLoop<V>(d + i, s + i, 1, n - i, K::template alphaCopy<KeepDestAlpha>(args));
}

template <class V, auto Make> void fillRow(Pixel* d, int n, const PixelArgs& a) {
    Pixel colour[V::lanes];
    for (Pixel& c : colour)
        c = a.colour;
    rowLoop<V>(d, colour, 0, n, Make(a));
}

template <class V> constexpr SimdRows simdRows() {
    using K = Kernels<V>;
    return {
        .keyedCopy = &sourceRow<V, &K::keyedCopy>,
        .solidKeyed = &sourceRow<V, &K::solidKeyed>,
        .opacity = &sourceRow<V, &K::template opacity<false>>,
        .opacityKeyed = &sourceRow<V, &K::template opacity<true>>,
        .darken = &sourceRow<V, &K::darken>,
        .darkenKeyed = &sourceRow<V, &K::darkenKeyed>,
        .lighten = &sourceRow<V, &K::template lighten<false>>,
        .lightenKeyed = &sourceRow<V, &K::template lighten<true>>,
        .addScaled = &sourceRow<V, &K::addScaled>,
        .addFull = &sourceRow<V, &K::addFull>,
        .subtractScaled = &sourceRow<V, &K::subtractScaled>,
        .subtractFull = &sourceRow<V, &K::subtractFull>,
        .alphaCopy = &alphaCopyRow<V, false>,
        .alphaCopyKeepDestAlpha = &alphaCopyRow<V, true>,
        .alphaSolid = &sourceRow<V, &K::alphaSolid>,
        .alphaDarken = &sourceRow<V, &K::alphaDarken>,
        .alphaOpacity = &sourceRow<V, &K::alphaOpacity>,
        .alphaShadow = &sourceRow<V, &K::alphaShadow>,
        .thresholdOpacity = &sourceRow<V, &K::thresholdOpacity>,
        .fillOpacity = &fillRow<V, &K::template opacity<false>>,
        .fillAdd = &fillRow<V, &K::addFull>,
        .fillSubtract = &fillRow<V, &K::subtractFull>,
    };
}

} // namespace tavolle::blit
