#pragma once

// The vectorised row kernels, written once over an instruction-set traits type V and
// instantiated by blit_sse2.cpp and blit_avx2.cpp (each with its own V in an unnamed namespace,
// so that no code compiled for one instruction set is shared with the other).
//
// V provides: T (a vector of `lanes` pixels), load/store/set1, bitwise and/or/andNot/xor,
// add32/sub32, add16/sub16/mullo16, shifts srli16/slli16/srli32/slli32 by a constant,
// adds8/add8/subs8/sub8, eq32, gt32 (signed) and select(mask, a, b).
//
// Channels are worked in 16-bit lanes: red and blue of a pixel sit in the two 16-bit halves of
// its 32-bit lane (mask 0x00FF00FF), green alone in the low half (after a shift by 8). Every
// product of a channel and a weight of at most 256 fits in 16 bits.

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
    static T green(T p) { return V::and_(V::template srli32<8>(p), c(0xFF)); }

    // scale(p, k): red, green and blue times k/256, alpha 0.
    static T scale(T p, T kk) {
        const T rb = V::template srli16<8>(V::mullo16(V::and_(p, c(0x00FF00FF)), kk));
        const T g = V::and_(V::mullo16(green(p), kk), c(0x0000FF00));
        return V::or_(rb, g);
    }

    // lerp(p, q, k) per channel: (p * 256 + (q - p) * k) >> 8. The exact value lies in
    // 0..65280, so computing it modulo 2^16 gives it exactly.
    static T lerp(T p, T q, T kk) {
        const T prb = V::and_(p, c(0x00FF00FF));
        const T qrb = V::and_(q, c(0x00FF00FF));
        const T rb = V::template srli16<8>(V::add16(V::template slli16<8>(prb),
                                                     V::mullo16(V::sub16(qrb, prb), kk)));
        const T pg = green(p);
        const T g = V::add16(V::template slli16<8>(pg), V::mullo16(V::sub16(green(q), pg), kk));
        return V::or_(rb, V::and_(g, c(0x0000FF00)));
    }

    // addsat / subsat: saturating colour channels, wrapping alpha byte.
    static T addsat(T d, T s) {
        return V::or_(V::and_(V::adds8(d, s), c(0x00FFFFFF)), V::and_(V::add8(d, s), c(0xFF000000)));
    }
    static T subsat(T d, T s) {
        return V::or_(V::and_(V::subs8(d, s), c(0x00FFFFFF)), V::and_(V::sub8(d, s), c(0xFF000000)));
    }

    // Coverage of a per-pixel-alpha source at level L: L where a = 0, else (a * L) >> 8.
    static T coverage(T a, T level) {
        const T scaled = V::template srli32<8>(V::mullo16(a, level));
        return V::select(isZero(a), level, scaled);
    }

    // d unchanged where s is the empty pixel.
    static T keyed(T s, T d, T r) { return V::select(isZero(s), d, r); }
};

// --- the blend of one vector -------------------------------------------------------------

template <class V> struct KeyedCopy {
    using T = typename V::T;
    explicit KeyedCopy(const PixelArgs&) {}
    T operator()(T s, T d) const { return Simd<V>::keyed(s, d, s); }
};

template <class V> struct SolidKeyed {
    using T = typename V::T;
    T colour;
    explicit SolidKeyed(const PixelArgs& a) : colour(V::set1(a.colour)) {}
    T operator()(T s, T d) const { return Simd<V>::keyed(s, d, colour); }
};

template <class V, bool Keyed> struct Opacity {
    using T = typename V::T;
    T k;
    explicit Opacity(const PixelArgs& a) : k(Simd<V>::pair(256 - a.level)) {}
    T operator()(T s, T d) const {
        const T r = Simd<V>::lerp(s, d, k);
        return Keyed ? Simd<V>::keyed(s, d, r) : r;
    }
};

template <class V> struct Darken {
    using T = typename V::T;
    T k;
    explicit Darken(const PixelArgs& a) : k(Simd<V>::pair(a.level)) {}
    T operator()(T s, T) const { return Simd<V>::scale(s, k); }
};

// nz(scale(s, L) with the alpha byte of s, s), where s is not empty.
template <class V> struct DarkenKeyed {
    using T = typename V::T;
    T k;
    explicit DarkenKeyed(const PixelArgs& a) : k(Simd<V>::pair(a.level)) {}
    T operator()(T s, T d) const {
        using S = Simd<V>;
        const T v = V::or_(S::scale(s, k), V::and_(s, S::c(0xFF000000)));
        const T r = V::or_(v, V::and_(S::isZero(v), S::c(1)));
        return S::keyed(s, d, r);
    }
};

template <class V, bool Keyed> struct Lighten {
    using T = typename V::T;
    T k;
    explicit Lighten(const PixelArgs& a) : k(Simd<V>::pair(a.level)) {}
    T operator()(T s, T d) const {
        using S = Simd<V>;
        const T r = V::add32(s, S::scale(V::xor_(s, S::c(0xFFFFFFFF)), k));
        return Keyed ? S::keyed(s, d, r) : r;
    }
};

template <class V> struct AddScaled {
    using T = typename V::T;
    T k;
    explicit AddScaled(const PixelArgs& a) : k(Simd<V>::pair(a.level)) {}
    // The scaled source has alpha 0, so the plain saturating add is exact.
    T operator()(T s, T d) const { return V::adds8(d, Simd<V>::scale(s, k)); }
};

template <class V> struct AddFull {
    using T = typename V::T;
    explicit AddFull(const PixelArgs&) {}
    T operator()(T s, T d) const { return Simd<V>::addsat(d, s); }
};

template <class V> struct SubtractScaled {
    using T = typename V::T;
    T k;
    explicit SubtractScaled(const PixelArgs& a) : k(Simd<V>::pair(a.level)) {}
    T operator()(T s, T d) const { return V::subs8(d, Simd<V>::scale(s, k)); }
};

template <class V> struct SubtractFull {
    using T = typename V::T;
    explicit SubtractFull(const PixelArgs&) {}
    T operator()(T s, T d) const { return Simd<V>::subsat(d, s); }
};

// Per-pixel alpha, mode 0: s where a = 0, else lerp(s, d, 256 - a) (lerp with weight 0 is s
// itself, since such an s has alpha 0), optionally with the alpha byte of d.
template <class V, bool KeepDestAlpha> struct AlphaCopy {
    using T = typename V::T;
    explicit AlphaCopy(const PixelArgs&) {}
    T operator()(T s, T d) const {
        using S = Simd<V>;
        const T a = S::alpha(s);
        const T opaque = S::isZero(a);
        const T k = V::andNot(opaque, V::sub32(S::c(256), a));
        T r = S::lerp(s, d, S::pair(k));
        if (KeepDestAlpha)
            r = V::select(opaque, r, V::or_(r, V::and_(d, S::c(0xFF000000))));
        return S::keyed(s, d, r);
    }
};

// Per-pixel alpha, mode 1: colour where a = 0, else lerp(colour, d, 256 - a).
template <class V> struct AlphaSolid {
    using T = typename V::T;
    T colour;
    explicit AlphaSolid(const PixelArgs& a) : colour(V::set1(a.colour)) {}
    T operator()(T s, T d) const {
        using S = Simd<V>;
        const T a = S::alpha(s);
        const T r = S::lerp(colour, d, S::pair(V::sub32(S::c(256), a)));
        return S::keyed(s, d, V::select(S::isZero(a), colour, r));
    }
};

// Per-pixel alpha, mode 16: s where a = 0, else lerp(scale(s, L), d, 256 - a).
template <class V> struct AlphaDarken {
    using T = typename V::T;
    T k;
    explicit AlphaDarken(const PixelArgs& a) : k(Simd<V>::pair(a.level)) {}
    T operator()(T s, T d) const {
        using S = Simd<V>;
        const T a = S::alpha(s);
        const T r = S::lerp(S::scale(s, k), d, S::pair(V::sub32(S::c(256), a)));
        return S::keyed(s, d, V::select(S::isZero(a), s, r));
    }
};

// Per-pixel alpha, mode 128: lerp(s, d, 256 - coverage).
template <class V> struct AlphaOpacity {
    using T = typename V::T;
    T level;
    explicit AlphaOpacity(const PixelArgs& a) : level(V::set1(Pixel(a.level))) {}
    T operator()(T s, T d) const {
        using S = Simd<V>;
        const T k = V::sub32(S::c(256), S::coverage(S::alpha(s), level));
        return S::keyed(s, d, S::lerp(s, d, S::pair(k)));
    }
};

// Shadow: scale(d, 256 - coverage) under every non-empty source pixel.
template <class V> struct AlphaShadow {
    using T = typename V::T;
    T level;
    explicit AlphaShadow(const PixelArgs& a) : level(V::set1(Pixel(a.level))) {}
    T operator()(T s, T d) const {
        using S = Simd<V>;
        const T k = V::sub32(S::c(256), S::coverage(S::alpha(s), level));
        return S::keyed(s, d, S::scale(d, S::pair(k)));
    }
};

// Threshold cross-fade: u = 512 - a - 2L; s where u <= 0, d where u >= 256, else lerp(s, d, u).
template <class V> struct ThresholdOpacity {
    using T = typename V::T;
    T base;
    explicit ThresholdOpacity(const PixelArgs& a) : base(V::set1(Pixel(512 - 2 * a.level))) {}
    T operator()(T s, T d) const {
        using S = Simd<V>;
        const T u = V::sub32(base, S::alpha(s));
        const T r = V::select(V::gt32(S::c(1), u), s, S::lerp(s, d, S::pair(u)));
        return V::select(V::gt32(u, S::c(255)), d, r);
    }
};

// --- rows --------------------------------------------------------------------------------

// Runs op over whole vectors, then over the last partial vector through a small buffer, so
// that every pixel goes through the same instructions.
template <class V, class Op> inline void sourceLoop(Pixel* d, const Pixel* s, int n, const Op& op) {
    int i = 0;
    for (; i + V::lanes <= n; i += V::lanes)
        V::store(d + i, op(V::load(s + i), V::load(d + i)));
    if (i < n) {
        Pixel ts[V::lanes] = {};
        Pixel td[V::lanes] = {};
        const std::size_t bytes = std::size_t(n - i) * sizeof(Pixel);
        std::memcpy(ts, s + i, bytes);
        std::memcpy(td, d + i, bytes);
        V::store(td, op(V::load(ts), V::load(td)));
        std::memcpy(d + i, td, bytes);
    }
}

template <class V, class Op> inline void fillLoop(Pixel* d, int n, Pixel colour, const Op& op) {
    const typename V::T s = V::set1(colour);
    int i = 0;
    for (; i + V::lanes <= n; i += V::lanes)
        V::store(d + i, op(s, V::load(d + i)));
    if (i < n) {
        Pixel td[V::lanes] = {};
        const std::size_t bytes = std::size_t(n - i) * sizeof(Pixel);
        std::memcpy(td, d + i, bytes);
        V::store(td, op(s, V::load(td)));
        std::memcpy(d + i, td, bytes);
    }
}

template <class Op, class V> void sourceRow(Pixel* d, const Pixel* s, int n, const PixelArgs& a) {
    sourceLoop<V>(d, s, n, Op(a));
}

template <class Op, class V> void fillRow(Pixel* d, int n, const PixelArgs& a) {
    fillLoop<V>(d, n, a.colour, Op(a));
}

template <class V> constexpr SimdRows simdRows() {
    return {
        .keyedCopy = &sourceRow<KeyedCopy<V>, V>,
        .solidKeyed = &sourceRow<SolidKeyed<V>, V>,
        .opacity = &sourceRow<Opacity<V, false>, V>,
        .opacityKeyed = &sourceRow<Opacity<V, true>, V>,
        .darken = &sourceRow<Darken<V>, V>,
        .darkenKeyed = &sourceRow<DarkenKeyed<V>, V>,
        .lighten = &sourceRow<Lighten<V, false>, V>,
        .lightenKeyed = &sourceRow<Lighten<V, true>, V>,
        .addScaled = &sourceRow<AddScaled<V>, V>,
        .addFull = &sourceRow<AddFull<V>, V>,
        .subtractScaled = &sourceRow<SubtractScaled<V>, V>,
        .subtractFull = &sourceRow<SubtractFull<V>, V>,
        .alphaCopy = &sourceRow<AlphaCopy<V, false>, V>,
        .alphaCopyKeepDestAlpha = &sourceRow<AlphaCopy<V, true>, V>,
        .alphaSolid = &sourceRow<AlphaSolid<V>, V>,
        .alphaDarken = &sourceRow<AlphaDarken<V>, V>,
        .alphaOpacity = &sourceRow<AlphaOpacity<V>, V>,
        .alphaShadow = &sourceRow<AlphaShadow<V>, V>,
        .thresholdOpacity = &sourceRow<ThresholdOpacity<V>, V>,
        .fillOpacity = &fillRow<Opacity<V, false>, V>,
        .fillAdd = &fillRow<AddFull<V>, V>,
        .fillSubtract = &fillRow<SubtractFull<V>, V>,
    };
}

} // namespace tavolle::blit
