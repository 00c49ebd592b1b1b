// x86_64: the coefficient set-up runs on SSE2, controlled by MXCSR alone.
#include "floating_point_guard.h"

#include <string.h>

namespace matlight {
namespace {
// All exceptions masked, round to nearest, no flush-to-zero, no denormals-are-zero, no flags.
const uint32_t setUpMxcsr = 0x1F80;
}  // namespace

__attribute__((noinline)) FloatingPointGuard::FloatingPointGuard() {
    uint32_t caller;
    __asm__ __volatile__("stmxcsr %0\n\tldmxcsr %1" : "=m"(caller) : "m"(setUpMxcsr) : "memory");
    memcpy(saved_, &caller, sizeof caller);
}

__attribute__((noinline)) FloatingPointGuard::~FloatingPointGuard() {
    uint32_t caller;
    memcpy(&caller, saved_, sizeof caller);
    __asm__ __volatile__("ldmxcsr %0" : : "m"(caller) : "memory");
}

}  // namespace matlight
