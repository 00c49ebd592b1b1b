// aarch64 hosts: FPCR's rounding modes, flush-to-zero, default NaN, half-precision mode and trap
// enables, and flags already pending in FPSR, the saturation flag among them.
#include <gtest/gtest.h>

#include "hostile_states.h"

namespace matlight::testing {
namespace {

constexpr uint64_t kRoundUp = 1u << 22, kRoundDown = 2u << 22, kRoundTowardZero = 3u << 22;
constexpr uint64_t kFlushToZero = 1u << 24, kDefaultNan = 1u << 25;
constexpr uint64_t kAlternativeHalf = 1u << 26, kFlushToZeroHalf = 1u << 19;
// Invalid, divide by zero, overflow, underflow, inexact and input-denormal: enables in FPCR,
// flags in FPSR.
constexpr uint64_t kTrapEnables = 0x9F00;
constexpr uint64_t kExceptionFlags = 0x9F;
constexpr uint64_t kSaturated = 1u << 27;

constexpr FloatingPointState fpcr(uint64_t control) { return {control, 0}; }

const HostileState kStates[] = {
    {"RoundUp", fpcr(kRoundUp), nullptr},
    {"RoundDown", fpcr(kRoundDown), nullptr},
    {"RoundTowardZero", fpcr(kRoundTowardZero), nullptr},
    {"FlushToZero", fpcr(kFlushToZero), nullptr},
    {"DefaultNan", fpcr(kDefaultNan), nullptr},
    {"FlushToZeroDefaultNanTowardZero",
     fpcr(kFlushToZero | kDefaultNan | kRoundTowardZero | kAlternativeHalf | kFlushToZeroHalf),
     nullptr},
    // Every trap enabled, where the processor implements them: any exception the set-up raised
    // would trap.
    {"TrapsEnabledRoundUp", fpcr(kTrapEnables | kRoundUp), nullptr},
    // Flags the host has raised stay raised; ours, the kernel's saturation among them, do not
    // leak out.
    {"PendingExceptionFlags", {kRoundDown, kExceptionFlags}, nullptr},
    {"PendingSaturation", {0, kSaturated}, nullptr},
    {"Everything",
     {kFlushToZero | kDefaultNan | kRoundUp | kTrapEnables, kExceptionFlags | kSaturated},
     nullptr},
};

}  // namespace

std::vector<HostileState> hostileStates() {
    return std::vector<HostileState>(std::begin(kStates), std::end(kStates));
}

void expectCleanStart(const FloatingPointState& now) {
    const uint64_t modes = kRoundTowardZero | kFlushToZero | kDefaultNan | kTrapEnables;
    EXPECT_EQ(now.fpcr & modes, 0u);
}

}  // namespace matlight::testing
