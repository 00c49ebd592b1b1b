// 32-bit x86: the coefficient set-up runs on the x87 unit.
#include "floating_point_guard.h"

namespace matlight {
namespace {
// Precision 53 bits, round to nearest, all six exceptions masked.
const uint16_t setUpControlWord = 0x027F;
}  // namespace

// Kept out of line (like the set-up itself) so that no floating-point work can be moved across
// the switch of environment.
__attribute__((noinline)) FloatingPointGuard::FloatingPointGuard() {
    // fnstenv saves without first raising a pending exception; fnclex then drops any pending
    // flags so that loading our control word cannot trap. Both come back with the saved state.
    __asm__ __volatile__("fnstenv %0\n\tfnclex\n\tfldcw %1"
                         : "=m"(saved_)
                         : "m"(setUpControlWord)
                         : "memory");
}

// The MMX state is already empty here; fldenv puts back the caller's control word, status flags
// and (empty) tag word.
__attribute__((noinline)) FloatingPointGuard::~FloatingPointGuard() {
    __asm__ __volatile__("fldenv %0" : : "m"(saved_) : "memory");
}

}  // namespace matlight
