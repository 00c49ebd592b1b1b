// x86_64: the coefficient set-up runs on SSE2, controlled by MXCSR alone.
#include "fpu.h"

#include "coefficients.h"

#include <emmintrin.h>

#include <string.h>

namespace matlight {
namespace {
// All exceptions masked, round to nearest, no flush-to-zero, no denormals-are-zero, no flags.
const uint32_t kSetUpMxcsr = 0x1F80;
}  // namespace

__attribute__((noinline)) FloatingPointGuard::FloatingPointGuard() {
    uint32_t caller;
    __asm__ __volatile__("stmxcsr %0\n\tldmxcsr %1" : "=m"(caller) : "m"(kSetUpMxcsr) : "memory");
    memcpy(saved_, &caller, sizeof caller);
}

__attribute__((noinline)) FloatingPointGuard::~FloatingPointGuard() {
    uint32_t caller;
    memcpy(&caller, saved_, sizeof caller);
    __asm__ __volatile__("ldmxcsr %0" : : "m"(caller) : "memory");
}

// cvttsd2si truncates whatever the rounding mode.
// Not-a-number, infinities and values beyond 64 bits give INT64_MIN.
void truncateToLanes(const double* values, int16_t* lanes, int count) {
    for (int i = 0; i < count; ++i)
        lanes[i] = laneOfTruncated(_mm_cvttsd_si64(_mm_set_sd(values[i])));
}

}  // namespace matlight
