// aarch64: the coefficient set-up runs on the floating-point unit that FPCR controls (rounding
// mode, flush-to-zero, default NaN, trap enables); FPSR holds its cumulative exception flags and
// the saturation flag that the NEON kernel's saturating instructions set.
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
