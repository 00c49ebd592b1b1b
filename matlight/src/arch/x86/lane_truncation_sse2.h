// x86_64: the set-up's truncation on SSE2 (see lane_truncation.h).
#ifndef MATLIGHT_ARCH_X86_LANE_TRUNCATION_SSE2_H
#define MATLIGHT_ARCH_X86_LANE_TRUNCATION_SSE2_H

#include <emmintrin.h>

#include <matlight/matlight.h>

namespace matlight {

constexpr int kMaxLaneVectors = 3;

// cvttpd2dq truncates two values at a time whatever the rounding mode. 32 bits are enough: every
// value outside them (and not-a-number) gives 0x80000000, whose low 16 bits, 0, are the lane such
// a value gets, as is that of -2^31 itself.
inline void truncateToLaneVectors(const double* values, LaneVector* const* vectors,
                                  int vectorCount) {
    for (int v = 0; v < vectorCount; ++v) {
        const double* const four = values + 4 * v;
        const __m128d low = _mm_set_pd(four[1], four[0]);
        const __m128d high = _mm_set_pd(four[3], four[2]);
        __m128i truncated = _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
        // Each low half sign-extended, so that the saturating pack keeps it as it is.
        truncated = _mm_srai_epi32(_mm_slli_epi32(truncated, 16), 16);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(vectors[v]),
                         _mm_packs_epi32(truncated, truncated));
    }
}

}  // namespace matlight

#endif
