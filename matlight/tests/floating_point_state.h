// Reading and setting the caller-visible floating-point state around one call of a routine, and
// the hostile states a host may leave set. One implementation per processor family:
// floating_point_state_<family>.cpp reads and sets the state, hostile_states_<family>.cpp holds
// the table of states and what a routine must give back of each.
#ifndef MATLIGHT_FLOATING_POINT_STATE_H
#define MATLIGHT_FLOATING_POINT_STATE_H

#include <matlight/matlight.h>

#include <functional>
#include <vector>

namespace matlight::testing {

#if defined(__aarch64__)
struct FloatingPointState {
    uint64_t fpcr;  // rounding mode, flush-to-zero, default NaN, half-precision mode, traps
    uint64_t fpsr;  // cumulative exception flags and the saturation flag
};

// The state as the processor keeps it once loaded: control bits it does not implement (the trap
// enables, on most processors) read back as 0.
FloatingPointState asLoaded(const FloatingPointState& state);
#else
struct FloatingPointState {
    uint16_t x87Control;
    uint16_t x87Status;
    uint16_t x87Tag;  // 0xFFFF: every register empty
    uint32_t mxcsr;   // neither loaded nor read where the processor has no SSE
};

// True when the processor has SSE and with it MXCSR; a Pentium with MMX has neither, and any
// instruction that touches MXCSR would be illegal there.
bool processorHasMxcsr();
#endif

// The state this test program runs with.
FloatingPointState currentState();

// Loads `hostile`, runs `call` with no floating-point instruction of its own in between, captures
// the state the call left, and puts the test's own state back.
FloatingPointState stateAfterCallUnder(const FloatingPointState& hostile,
                                       const std::function<void()>& call);

// A state a host may leave set, by name. skipReason is set where this processor cannot be put
// in that state.
struct HostileState {
    const char* name;
    FloatingPointState state;
    const char* skipReason;
};

// Every hostile state of this processor family.
std::vector<HostileState> hostileStates();

// Expects `after` to give the host back everything of `hostile` that a routine must keep.
void expectStateKept(const FloatingPointState& hostile, const FloatingPointState& after,
                     const char* routine);

// Expects the test program's own state to be the platform's default: a harness that left
// exceptions unmasked or a rounding mode set would hide failures.
void expectCleanStart(const FloatingPointState& now);

}  // namespace matlight::testing

#endif
