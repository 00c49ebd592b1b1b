// aarch64: the set-up's truncation (see lane_truncation.h).
#ifndef MATLIGHT_ARCH_ARM_LANE_TRUNCATION_AARCH64_H
#define MATLIGHT_ARCH_ARM_LANE_TRUNCATION_AARCH64_H

#include <stdint.h>
#include <string.h>

#include <matlight/matlight.h>

namespace matlight {

constexpr int kMaxLaneVectors = 3;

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
        // One 8-byte store, which the kernels' 8-byte load of the vector is forwarded from.
        memcpy(vectors[v], &lanes, sizeof lanes);
    }
}

}  // namespace matlight

#endif
