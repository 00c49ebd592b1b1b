// x86_64: the coefficient set-up runs on SSE2, controlled by MXCSR alone.
#include <emmintrin.h>

#include "fpu.h"

namespace matlight {
namespace {
// All exceptions masked, round to nearest, no flush-to-zero, no denormals-are-zero, no flags.
const uint32_t kSetUpMxcsr = 0x1F80;

// The conversion rounds; GCC 12 drops it from the two components it vectorises at -O2 unless the
// result is hidden from it.
inline float roundToSingle(double value) {
    float rounded = static_cast<float>(value);
    __asm__("" : "+x"(rounded));
    return rounded;
}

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

}  // namespace

// MXCSR goes from memory to memory, and is loaded without looking at it first: loading it is
// cheap, whereas reading a stored MXCSR into a register waits for the store to be forwarded.
__attribute__((noinline)) FloatingPointGuard::FloatingPointGuard() {
    static_assert(sizeof saved_ >= 4, "holds MXCSR");
    __asm__ __volatile__("stmxcsr %0\n\tldmxcsr %1" : "=m"(saved_) : "m"(kSetUpMxcsr) : "memory");
}

__attribute__((noinline)) FloatingPointGuard::~FloatingPointGuard() {
    __asm__ __volatile__("ldmxcsr %0" : : "m"(saved_) : "memory");
}

}  // namespace matlight

#include "coefficients_tpl.h"
