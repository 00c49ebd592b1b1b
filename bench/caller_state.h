// The floating-point state a host is in when it calls the library, set up for the set-up rows
// of the benchmark: its control settings and whether its sticky inexact flag is already raised
// (as after almost any arithmetic of the host's) or clear. One implementation per unit.
#ifndef MATLIGHT_BENCH_CALLER_STATE_H
#define MATLIGHT_BENCH_CALLER_STATE_H

#include <stdint.h>

#include <vector>

namespace matlight::bench {

struct CallerState {
    const char* name;
    bool inexactRaised;
    // x87 control word (precision and rounding); 0 keeps the program's own. Ignored by SSE.
    uint16_t x87Control;
};

// The states worth a row on this unit.
std::vector<CallerState> callerStates();

// Saves this program's state and enters the caller's; the destructor puts the program's back.
class CallerStateScope {
public:
    explicit CallerStateScope(const CallerState& state);
    ~CallerStateScope();
    CallerStateScope(const CallerStateScope&) = delete;
    CallerStateScope& operator=(const CallerStateScope&) = delete;

private:
    alignas(4) uint8_t saved_[32];
};

}  // namespace matlight::bench

#endif
