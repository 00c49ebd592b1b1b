// The floating-point state a host is in when it calls the library: reading it, entering one for
// a call or a scope, and capturing what a call leaves. Shared by the tests, the fuzz target and the
// benchmark; one source per processor family, caller_state_<family>.cpp.
#ifndef MATLIGHT_CALLER_STATE_H
#define MATLIGHT_CALLER_STATE_H

#include <stdint.h>

#include <functional>
#include <string>

#if !defined(__aarch64__)
#  include "fpu/x87_environment.h"
#endif

namespace matlight::testing {

#if defined(__aarch64__)
struct FloatingPointState {
    uint64_t fpcr;  // rounding mode, flush-to-zero, default NaN, half-precision mode, traps
    uint64_t fpsr;  // cumulative exception flags and the saturation flag
};
#else
struct FloatingPointState {
    uint16_t x87Control;
    uint16_t x87Status;
    uint16_t x87Tag;  // kX87TagAllEmpty: every register empty, as at any call
    uint32_t mxcsr;   // neither loaded nor read where the processor has no SSE
};

// True when the processor has SSE and with it MXCSR; a Pentium with MMX has neither, and any
// instruction that touches MXCSR would be illegal there.
bool processorHasMxcsr();
#endif

// The state this program runs with.
FloatingPointState currentState();

// `state` as the processor keeps it once loaded: control bits that it fixes or does not implement
// read back as it has them. On x86 MXCSR's reserved upper half is dropped (loading it faults).
FloatingPointState asLoaded(const FloatingPointState& state);

// `state` with every exception flag of every unit cleared, and the inexact flag raised again
// where `inexact` says: a host's flags after almost any arithmetic, or after none.
FloatingPointState withExceptionFlags(const FloatingPointState& state, bool inexact);

// Whether `after` gives back everything of `caller` (as loaded: asLoaded) that a routine must
// keep: every control setting and status flag, and on x86 an empty x87 register stack (MXCSR
// only where the processor has it).
bool callerStateKept(const FloatingPointState& caller, const FloatingPointState& after);

// The state's registers in hexadecimal, for a failure's message.
std::string describe(const FloatingPointState& state);

// Loads `caller`, runs `call` with no floating-point instruction of its own in between, captures
// the state the call left, and puts this program's own state back.
FloatingPointState stateAfterCallUnder(const FloatingPointState& caller,
                                       const std::function<void()>& call);

// Enters `caller` for the life of the scope; the destructor puts this program's state back.
class CallerStateScope {
public:
    explicit CallerStateScope(const FloatingPointState& caller);
    ~CallerStateScope();
    CallerStateScope(const CallerStateScope&) = delete;
    CallerStateScope& operator=(const CallerStateScope&) = delete;

private:
#if defined(__aarch64__)
    FloatingPointState saved_;
#else
    X87Environment savedX87_;
    uint32_t savedMxcsr_;
#endif
};

}  // namespace matlight::testing

#endif
