// The floating-point states a host may leave set, and what a routine must give back of each. One
// table per processor family: hostile_states_<family>.cpp.
#ifndef MATLIGHT_HOSTILE_STATES_H
#define MATLIGHT_HOSTILE_STATES_H

#include <gtest/gtest.h>

#include <vector>

#include "caller_state.h"

namespace matlight::testing {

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
inline void expectStateKept(const FloatingPointState& hostile, const FloatingPointState& after,
                            const char* routine) {
    const FloatingPointState loaded = asLoaded(hostile);
    EXPECT_TRUE(callerStateKept(loaded, after))
        << routine << ": the caller had " << describe(loaded) << ", the call left "
        << describe(after);
}

// Expects the test program's own state to be the platform's default: a harness that left
// exceptions unmasked or a rounding mode set would hide failures.
void expectCleanStart(const FloatingPointState& now);

}  // namespace matlight::testing

#endif
