// What the coefficient set-up needs of the floating-point unit, implemented once per unit
// (arch/x86/fpu_x87.cpp, arch/x86/fpu_sse.cpp, arch/arm/fpu_aarch64.cpp).
//
// FloatingPointGuard holds the environment that the set-up needs (IEEE double precision, round to
// nearest, every exception masked) for one call, and gives the caller's environment back exactly
// (control settings and status flags) when it ends. Hosts often leave the x87 unit at 24-bit
// precision for speed, and Linux i386 starts at 64-bit extended precision, which rounds twice;
// either would change the coefficients.
#ifndef MATLIGHT_FPU_H
#define MATLIGHT_FPU_H

#include <stdint.h>

namespace matlight {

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
