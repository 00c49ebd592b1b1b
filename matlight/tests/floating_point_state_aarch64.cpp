// aarch64: FPCR and FPSR.
#include "floating_point_state.h"

namespace matlight::testing {
namespace {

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

FloatingPointState asLoaded(const FloatingPointState& state) {
    const FloatingPointState saved = currentState();
    load(state);
    const FloatingPointState loaded = currentState();
    load(saved);
    return loaded;
}

// Not inlined, so that the compiler keeps all of its own work outside the hostile window.
__attribute__((noinline)) FloatingPointState stateAfterCallUnder(
    const FloatingPointState& hostile, const std::function<void()>& call) {
    const FloatingPointState saved = currentState();
    load(hostile);
    call();
    const FloatingPointState after = currentState();
    load(saved);
    return after;
}

}  // namespace matlight::testing
