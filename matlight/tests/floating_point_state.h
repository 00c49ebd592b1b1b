// Reading and setting the caller-visible floating-point state around one call of a routine.
#ifndef MATLIGHT_FLOATING_POINT_STATE_H
#define MATLIGHT_FLOATING_POINT_STATE_H

#include <matlight/matlight.h>

#include <functional>

namespace matlight::testing {

struct FloatingPointState {
    uint16_t x87Control;
    uint16_t x87Status;
    uint16_t x87Tag;  // 0xFFFF: every register empty
    uint32_t mxcsr;   // neither loaded nor read where the processor has no SSE
};

// True when the processor has SSE and with it MXCSR; a Pentium with MMX has neither, and any
// instruction that touches MXCSR would be illegal there.
bool processorHasMxcsr();

// The state this test program runs with.
FloatingPointState currentState();

// Loads `hostile` (x87 environment and, where there is one, MXCSR), runs `call` with no
// floating-point instruction of its own in between, captures the state the call left, and puts the
// test's own state back.
FloatingPointState stateAfterCallUnder(const FloatingPointState& hostile,
                                       const std::function<void()>& call);

}  // namespace matlight::testing

#endif
