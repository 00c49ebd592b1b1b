// WebAssembly: there is no floating-point environment to guard. Arithmetic always rounds to
// nearest, and there are neither status flags nor exception masks for a host to leave set.
#include <stdint.h>
#include <string.h>

#include "fpu.h"

namespace matlight {
namespace {

// f32.demote_f64 rounds once; a double never stays wider than it is.
inline float roundToSingle(double value) { return static_cast<float>(value); }

// i64.trunc_sat_f64_s truncates toward zero and never traps: out-of-range values saturate and
// not-a-number gives 0; the fit test below turns everything outside 32 bits into 0. A plain cast
// would compile to the trapping i32.trunc_f64_s or, with non-trapping conversions, to
// i32.trunc_sat_f64_s, whose saturated -2^31 or 2^31-1 leaves a non-zero low half (-1 for +inf).
inline void truncateToLaneVectors(const double* values, LaneVector* const* vectors,
                                  int vectorCount) {
    for (int v = 0; v < vectorCount; ++v) {
        LaneVector lanes;
        for (int i = 0; i < 4; ++i) {
            const int64_t truncated = __builtin_wasm_trunc_saturate_s_i64_f64(values[4 * v + i]);
            const int32_t low = static_cast<int32_t>(truncated);
            const bool fits32 = static_cast<int32_t>(truncated >> 32) == (low >> 31);
            lanes.lane[i] = fits32 ? static_cast<int16_t>(low) : int16_t{0};
        }
        memcpy(vectors[v], &lanes, sizeof lanes);
    }
}

}  // namespace

// Nothing to save or set: the guard exists so that the set-up reads the same on every unit.
FloatingPointGuard::FloatingPointGuard() { (void)saved_; }

FloatingPointGuard::~FloatingPointGuard() {}

}  // namespace matlight

#include "coefficients_tpl.h"
