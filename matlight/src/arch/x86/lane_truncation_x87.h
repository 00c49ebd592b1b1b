// 32-bit x86: the set-up's truncation on the x87 unit (see lane_truncation.h).
#ifndef MATLIGHT_ARCH_X86_LANE_TRUNCATION_X87_H
#define MATLIGHT_ARCH_X86_LANE_TRUNCATION_X87_H

#include <mmintrin.h>

#include <matlight/matlight.h>

namespace matlight {

constexpr int kMaxLaneVectors = 3;

// The set-up's control word (53-bit precision, all exceptions masked) rounding toward zero.
constexpr uint16_t kTruncatingControlWord = 0x0E7F;

// fistp under the round-toward-zero mode, switched to once for the whole batch and left so (a
// plain cast would switch twice for every value). The guard's end restores the caller's control
// word; the quantisation's x * k + 1/2 does not depend on the rounding mode where it matters (it
// is exact wherever the result can be non-zero), so a quantise after this one is still exact.
//
// 32 bits are enough: every value outside them (and not-a-number) stores 0x80000000, whose low
// 16 bits, 0, are the lane such a value gets, as is that of -2^31 itself. An MMX register gathers
// each vector's four lanes for one 8-byte store; it is emptied again for the x87 code after it.
inline void truncateToLaneVectors(const double* values, LaneVector* const* vectors,
                                  int vectorCount) {
    static const uint16_t truncating = kTruncatingControlWord;
    __asm__ __volatile__("fldcw %0" : : "m"(truncating) : "memory");
    int32_t truncated[4 * kMaxLaneVectors];
    for (int i = 0; i < 4 * vectorCount; ++i)
        __asm__ __volatile__("fistpl %0" : "=m"(truncated[i]) : "t"(values[i]) : "st");
    for (int v = 0; v < vectorCount; ++v) {
        const int32_t* const four = truncated + 4 * v;
        __m64 low = _mm_unpacklo_pi32(_mm_cvtsi32_si64(four[0]), _mm_cvtsi32_si64(four[1]));
        __m64 high = _mm_unpacklo_pi32(_mm_cvtsi32_si64(four[2]), _mm_cvtsi32_si64(four[3]));
        // Each low half sign-extended, so that the saturating pack keeps it as it is.
        low = _mm_srai_pi32(_mm_slli_pi32(low, 16), 16);
        high = _mm_srai_pi32(_mm_slli_pi32(high, 16), 16);
        *reinterpret_cast<__m64*>(vectors[v]) = _mm_packs_pi32(low, high);
    }
    _mm_empty();
}

}  // namespace matlight

#endif
