// aarch64: the coefficient set-up runs on the floating-point unit that FPCR controls (rounding
// mode, flush-to-zero, default NaN, trap enables); FPSR holds its cumulative exception flags and
// the saturation flag that the NEON shader's saturating instructions set.
#include <stdint.h>
#include <string.h>

#include "fpu.h"

namespace matlight {
namespace {

// Round to nearest, no flush-to-zero, no default NaN, IEEE half precision, no traps.
const uint64_t kSetUpFpcr = 0;

struct SavedState {
    uint64_t fpcr;
    uint64_t fpsr;
};
static_assert(sizeof(SavedState) <= 40, "fits the guard's storage");

// The conversion rounds; kept in its register so that the compiler cannot drop it.
inline float roundToSingle(double value) {
    float rounded = static_cast<float>(value);
    __asm__("" : "+w"(rounded));
    return rounded;
}

// fcvtzs truncates whatever the rounding mode. Into 64 bits, since a 32-bit result saturates
// values beyond 32 bits to a non-zero lane; in 64 bits they saturate or give 0 for not-a-number,
// and the fit test below turns everything outside 32 bits into 0.
inline void truncateToLaneVectors(const double* values, LaneVector* const* vectors,
                                  int vectorCount) {
    for (int v = 0; v < vectorCount; ++v) {
        LaneVector lanes;
        for (int i = 0; i < 4; ++i) {
            int64_t truncated;
            __asm__("fcvtzs %x0, %d1" : "=r"(truncated) : "w"(values[4 * v + i]));
            const int32_t low = static_cast<int32_t>(truncated);
            const bool fits32 = static_cast<int32_t>(truncated >> 32) == (low >> 31);
            lanes.lane[i] = fits32 ? static_cast<int16_t>(low) : int16_t{0};
        }
        // One 8-byte store, which the shaders' 8-byte load of the vector is forwarded from.
        memcpy(vectors[v], &lanes, sizeof lanes);
    }
}

}  // namespace

// Kept out of line, so that no floating-point work can be moved across the switch.
__attribute__((noinline)) FloatingPointGuard::FloatingPointGuard() {
    SavedState s;
    __asm__ __volatile__("mrs %0, fpcr\n\tmrs %1, fpsr\n\tmsr fpcr, %2"
                         : "=&r"(s.fpcr), "=&r"(s.fpsr)
                         : "r"(kSetUpFpcr)
                         : "memory");
    memcpy(saved_, &s, sizeof s);
}

// Runs after the traversal: the flags it raised, the saturation flag among them, are dropped.
__attribute__((noinline)) FloatingPointGuard::~FloatingPointGuard() {
    SavedState s;
    memcpy(&s, saved_, sizeof s);
    __asm__ __volatile__("msr fpsr, %0\n\tmsr fpcr, %1" : : "r"(s.fpsr), "r"(s.fpcr) : "memory");
}

}  // namespace matlight

#include "coefficients_tpl.h"
