// x86_64: the caller's MXCSR flags (its control settings stay the program's own).
#include <cstring>

#include "caller_state.h"

namespace matlight::bench {
namespace {
constexpr uint32_t kFlags = 0x003F, kInexact = 0x0020;
}  // namespace

std::vector<CallerState> callerStates() { return {{"clean", false, 0}, {"inexact", true, 0}}; }

CallerStateScope::CallerStateScope(const CallerState& state) {
    uint32_t mxcsr;
    __asm__ __volatile__("stmxcsr %0" : "=m"(mxcsr) : : "memory");
    // Copied before the flags are edited, because the destructor reloads these four bytes.
    std::memcpy(saved_, &mxcsr, sizeof mxcsr);
    // Bits 6 and up stay as they were: from 0x1F80, the inexact state gives 0x1FA0 and the clean
    // one 0x1F80.
    mxcsr = (mxcsr & ~kFlags) | (state.inexactRaised ? kInexact : 0);
    __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}

CallerStateScope::~CallerStateScope() {
    uint32_t mxcsr;
    std::memcpy(&mxcsr, saved_, sizeof mxcsr);
    // Replaces the whole register, so flags raised within the scope are dropped and the earlier
    // ones return.
    __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}

}  // namespace matlight::bench
