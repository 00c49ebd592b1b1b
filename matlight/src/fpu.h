// What the coefficient set-up needs of the floating-point unit it runs on. Each unit is one file,
// fpu/fpu_<unit>.cpp, which the build picks for the target: it defines the guard below and, inline
// for the set-up that it then includes (coefficients_tpl.h),
//   float roundToSingle(double value);    // rounded to single precision once, in a register
//   void truncateToLaneVectors(const double* values, LaneVector* const* vectors, int vectorCount);
// four values per vector (at most kMaxLaneVectors vectors) truncated toward zero whatever the
// rounding mode in force and reduced to their low 16 bits, 0 where the truncated value does not
// fit 32 signed bits or the value is not a number, and each vector stored with one 8-byte store:
// the shaders load the vectors 8 bytes at a time, and a load that spans several smaller stores
// still in flight waits for them to reach the cache instead of being forwarded. Both only under a
// FloatingPointGuard, as the set-up's own arithmetic.
//
// FloatingPointGuard holds the environment that the set-up needs (IEEE double precision, round to
// nearest, every exception masked) for one call, and gives the caller's environment back exactly
// (control settings and status flags) when it ends. Hosts often leave the x87 unit at 24-bit
// precision for speed, and Linux i386 starts at 64-bit extended precision, which rounds twice;
// either would change the coefficients.
#ifndef MATLIGHT_FPU_H
#define MATLIGHT_FPU_H

#include <stdint.h>

#include <matlight/matlight.h>

namespace matlight {

// The set-up truncates its three vectors (add, multiply, material) in one batch.
constexpr int kMaxLaneVectors = 3;

class FloatingPointGuard {
public:
    FloatingPointGuard();
    ~FloatingPointGuard();
    FloatingPointGuard(const FloatingPointGuard&) = delete;
    FloatingPointGuard& operator=(const FloatingPointGuard&) = delete;

private:
    // What the unit's guard keeps of the caller's state (x87 words and environment, MXCSR, or
    // FPCR and FPSR).
    alignas(4) uint8_t saved_[40];
};

}  // namespace matlight

#endif
