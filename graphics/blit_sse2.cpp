// The vectorised rows for SSE2, the baseline of every x86-64 processor.

#include "graphics/blit_rows.h"

#if TAVOLLE_BLIT_X86

#include <emmintrin.h>

#include "graphics/blit_simd.h"

namespace tavolle::blit {
namespace {

// The masks that eq32 and gt32 return are all ones or all zeros in each 32-bit lane, and select,
// bits and keyed blending count on that.
struct Sse2 {
    using T = __m128i;
    static constexpr int lanes = 4;

    // Unaligned access is required: a row may begin at any pixel, and the tail buffers of rowLoop
    // are aligned only as Pixel arrays.
    static T load(const Pixel* p) { return _mm_loadu_si128(reinterpret_cast<const T*>(p)); }
    static void store(Pixel* p, T v) { _mm_storeu_si128(reinterpret_cast<T*>(p), v); }
    static T set1(Pixel v) { return _mm_set1_epi32(int(v)); }

    static T and_(T a, T b) { return _mm_and_si128(a, b); }
    static T or_(T a, T b) { return _mm_or_si128(a, b); }
    static T xor_(T a, T b) { return _mm_xor_si128(a, b); }
    static T andNot(T mask, T b) { return _mm_andnot_si128(mask, b); } // ~mask & b
    // SSE2 has no blend instruction, so this takes three operations; a mask with mixed bits in a
    // lane would mix a and b.
    static T select(T mask, T a, T b) {
        return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
    }

    static T add32(T a, T b) { return _mm_add_epi32(a, b); }
    static T sub32(T a, T b) { return _mm_sub_epi32(a, b); }
    static T add16(T a, T b) { return _mm_add_epi16(a, b); }
    static T sub16(T a, T b) { return _mm_sub_epi16(a, b); }
    // Keeps the low 16 bits, which are the same for signed and unsigned factors, so the negative
    // differences in lerp still come out right modulo 2^16.
    static T mullo16(T a, T b) { return _mm_mullo_epi16(a, b); }
    template <int n> static T srli16(T a) { return _mm_srli_epi16(a, n); }
    template <int n> static T slli16(T a) { return _mm_slli_epi16(a, n); }
    template <int n> static T srli32(T a) { return _mm_srli_epi32(a, n); }
    template <int n> static T slli32(T a) { return _mm_slli_epi32(a, n); }
    static T adds8(T a, T b) { return _mm_adds_epu8(a, b); }
    static T add8(T a, T b) { return _mm_add_epi8(a, b); }
    static T subs8(T a, T b) { return _mm_subs_epu8(a, b); }
    static T sub8(T a, T b) { return _mm_sub_epi8(a, b); }
    static T eq32(T a, T b) { return _mm_cmpeq_epi32(a, b); }
    // Signed matters to thresholdOpacity, whose u can fall below zero: level 255 and alpha 255
    // give 512 - 510 - 255 = -253.
    static T gt32(T a, T b) { return _mm_cmpgt_epi32(a, b); }
    static int bits(T mask) { return _mm_movemask_epi8(mask); } // one bit per byte
    // greenAlpha holds green and alpha in the low and high halves: the high halves copied down.
    static T alphaInHalves(T, T greenAlpha) {
        // Words 1 and 3 are each written twice within a group of four, and each shuffle reaches
        // only one half of the vector. Pixel 0x80112233 has greenAlpha 0x00800022 and becomes
        // 0x00800080.
        constexpr int highTwice = _MM_SHUFFLE(3, 3, 1, 1);
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(greenAlpha, highTwice), highTwice);
    }
    // Makes alphaBlend give opaque pixels weight 256 instead of selecting them, unless the
    // destination alpha is kept.
    static constexpr bool oneInstructionSelect = false;
    static constexpr int allBits = 0xFFFF;
};

constexpr SimdRows rows = simdRows<Sse2>();

} // namespace

const SimdRows& sse2Rows() {
    return rows;
}

} // namespace tavolle::blit

#endif // TAVOLLE_BLIT_X86
