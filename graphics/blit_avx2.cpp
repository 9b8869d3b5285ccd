// The vectorised rows for AVX2, compiled with -mavx2 and used only when the processor has it
// (see blit_fast.cpp). Everything here has internal linkage, so no code built for AVX2 can be
// picked by the linker for a caller on another processor.

#include "graphics/blit_rows.h"

#if TAVOLLE_BLIT_X86

#include <immintrin.h>

#include "graphics/blit_simd.h"

namespace tavolle::blit {
namespace {

struct Avx2 {
    using T = __m256i;
    static constexpr int lanes = 8;

    static T load(const Pixel* p) { return _mm256_loadu_si256(reinterpret_cast<const T*>(p)); }
    static void store(Pixel* p, T v) { _mm256_storeu_si256(reinterpret_cast<T*>(p), v); }
    static T set1(Pixel v) { return _mm256_set1_epi32(int(v)); }

    static T and_(T a, T b) { return _mm256_and_si256(a, b); }
    static T or_(T a, T b) { return _mm256_or_si256(a, b); }
    static T xor_(T a, T b) { return _mm256_xor_si256(a, b); }
    static T andNot(T mask, T b) { return _mm256_andnot_si256(mask, b); } // ~mask & b
    static T select(T mask, T a, T b) { return _mm256_blendv_epi8(b, a, mask); }

    static T add32(T a, T b) { return _mm256_add_epi32(a, b); }
    static T sub32(T a, T b) { return _mm256_sub_epi32(a, b); }
    static T add16(T a, T b) { return _mm256_add_epi16(a, b); }
    static T sub16(T a, T b) { return _mm256_sub_epi16(a, b); }
    static T mullo16(T a, T b) { return _mm256_mullo_epi16(a, b); }
    template <int n> static T srli16(T a) { return _mm256_srli_epi16(a, n); }
    template <int n> static T slli16(T a) { return _mm256_slli_epi16(a, n); }
    template <int n> static T srli32(T a) { return _mm256_srli_epi32(a, n); }
    template <int n> static T slli32(T a) { return _mm256_slli_epi32(a, n); }
    static T adds8(T a, T b) { return _mm256_adds_epu8(a, b); }
    static T add8(T a, T b) { return _mm256_add_epi8(a, b); }
    static T subs8(T a, T b) { return _mm256_subs_epu8(a, b); }
    static T sub8(T a, T b) { return _mm256_sub_epi8(a, b); }
    static T eq32(T a, T b) { return _mm256_cmpeq_epi32(a, b); }
    static T gt32(T a, T b) { return _mm256_cmpgt_epi32(a, b); }
    static int bits(T mask) { return _mm256_movemask_epi8(mask); } // one bit per byte
    // Byte 3 of each lane into bytes 0 and 2, zeros into bytes 1 and 3 (the shuffle indexes
    // bytes within each 128-bit half).
    static T alphaInHalves(T p, T) {
        const T pick = _mm256_setr_epi32(int(0x80038003u), int(0x80078007u), int(0x800B800Bu),
                                         int(0x800F800Fu), int(0x80038003u), int(0x80078007u),
                                         int(0x800B800Bu), int(0x800F800Fu));
        return _mm256_shuffle_epi8(p, pick);
    }
    static constexpr bool oneInstructionSelect = true;
    static constexpr int allBits = -1;
};

constexpr SimdRows rows = simdRows<Avx2>();

} // namespace

const SimdRows& avx2Rows() {
    return rows;
}

} // namespace tavolle::blit

#endif // TAVOLLE_BLIT_X86
