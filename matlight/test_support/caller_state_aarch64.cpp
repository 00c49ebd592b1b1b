// aarch64: FPCR and FPSR.
#include "caller_state.h"

#include <stdio.h>

namespace matlight::testing {
namespace {

// FPSR: the cumulative exception flags IOC, DZC, OFC, UFC, IXC and IDC.
constexpr uint64_t kFpsrFlags = 0x9F, kFpsrInexact = 0x10;

// The two writes are adjacent, so nothing raises a flag between them. The memory clobber keeps the
// compiler from moving loads and stores across the switch.
inline void load(const FloatingPointState& state) {
    __asm__ __volatile__("msr fpsr, %0\n\tmsr fpcr, %1"
                         :
                         : "r"(state.fpsr), "r"(state.fpcr)
                         : "memory");
}

}  // namespace

FloatingPointState currentState() {
    FloatingPointState state;
    __asm__ __volatile__("mrs %0, fpcr\n\tmrs %1, fpsr"
                         : "=r"(state.fpcr), "=r"(state.fpsr)
                         :
                         : "memory");
    return state;
}

// Finds what the processor keeps by loading the state and reading it straight back.
// callerStateKept compares whole registers, so a state with unimplemented bits set must pass
// through here first or it would not match.
FloatingPointState asLoaded(const FloatingPointState& state) {
    const FloatingPointState saved = currentState();
    load(state);
    const FloatingPointState loaded = currentState();
    load(saved);
    return loaded;
}

bool callerStateKept(const FloatingPointState& caller, const FloatingPointState& after) {
    return after.fpcr == caller.fpcr && after.fpsr == caller.fpsr;
}

std::string describe(const FloatingPointState& state) {
    char text[64];
    snprintf(text, sizeof text, "FPCR %08llx FPSR %08llx",
             static_cast<unsigned long long>(state.fpcr),
             static_cast<unsigned long long>(state.fpsr));
    return text;
}

FloatingPointState withExceptionFlags(const FloatingPointState& state, bool inexact) {
    // Bits outside the mask survive, the saturation flag among them: FPSR 0x08000001 with inexact
    // true becomes 0x08000010.
    return {state.fpcr, (state.fpsr & ~kFpsrFlags) | (inexact ? kFpsrInexact : 0)};
}

// Not inlined, so that the compiler keeps all of its own work outside the caller's window.
__attribute__((noinline)) FloatingPointState stateAfterCallUnder(
    const FloatingPointState& caller, const std::function<void()>& call) {
    const FloatingPointState saved = currentState();
    load(caller);
    call();
    // Read before saved goes back, since that load overwrites the flags the call raised.
    const FloatingPointState after = currentState();
    load(saved);
    return after;
}

// The initialiser list fills saved_ before the body loads caller; after that load the program's
// own state could no longer be read.
CallerStateScope::CallerStateScope(const FloatingPointState& caller) : saved_(currentState()) {
    load(caller);
}

CallerStateScope::~CallerStateScope() { load(saved_); }

}  // namespace matlight::testing
