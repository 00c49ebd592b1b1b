// x86_64: the coefficient set-up runs on SSE2, controlled by MXCSR alone.
#include "fpu.h"

namespace matlight {
namespace {
// All exceptions masked, round to nearest, no flush-to-zero, no denormals-are-zero, no flags.
const uint32_t kSetUpMxcsr = 0x1F80;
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
