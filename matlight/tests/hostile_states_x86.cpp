// x86 hosts: x87 precision and rounding control, exception masks and pending flags, and MXCSR.
#include <gtest/gtest.h>

#include "hostile_states.h"

namespace matlight::testing {
namespace {

constexpr uint16_t kAllMasked = 0x003F;
constexpr uint16_t kPrecision24 = 0x0000, kPrecision53 = 0x0200, kPrecision64 = 0x0300;
constexpr uint16_t kNearest = 0x0000, kDown = 0x0400, kUp = 0x0800, kTowardZero = 0x0C00;
constexpr uint16_t kReserved = 0x0040;
constexpr uint32_t kMxcsrDefault = 0x1F80;
constexpr uint32_t kMxcsrFlushToZero = 0x8000, kMxcsrDenormalsAreZero = 0x0040;

constexpr FloatingPointState x87(uint16_t control, uint16_t status = 0) {
    return {static_cast<uint16_t>(control | kReserved), status, kX87TagAllEmpty, kMxcsrDefault};
}
constexpr FloatingPointState sse(uint32_t mxcsr) { return {0x037F, 0, kX87TagAllEmpty, mxcsr}; }

struct X87OrSseState {
    const char* name;
    FloatingPointState state;
    bool needsMxcsr;
};

const X87OrSseState kStates[] = {
    {"X87Precision24Nearest", x87(kAllMasked | kPrecision24 | kNearest), false},
    {"X87Precision24TowardZero", x87(kAllMasked | kPrecision24 | kTowardZero), false},
    {"X87Precision53Down", x87(kAllMasked | kPrecision53 | kDown), false},
    {"X87Precision53Up", x87(kAllMasked | kPrecision53 | kUp), false},
    {"X87Precision64Nearest", x87(kAllMasked | kPrecision64 | kNearest), false},
    {"X87Precision64Down", x87(kAllMasked | kPrecision64 | kDown), false},
    {"X87Precision64Up", x87(kAllMasked | kPrecision64 | kUp), false},
    {"X87Precision64TowardZero", x87(kAllMasked | kPrecision64 | kTowardZero), false},
    // Masked flags already raised by the host stay raised; our own flags do not leak out.
    {"X87PendingMaskedFlags", x87(kAllMasked | kPrecision64 | kNearest, 0x0021), false},
    // The host's inexact flag already raised, as after almost any host arithmetic.
    {"X87PendingInexact", x87(kAllMasked | kPrecision53 | kNearest, 0x0020), false},
    // Every exception unmasked: any exception the set-up raised would trap.
    {"X87AllUnmasked", x87(kPrecision24 | kUp), false},
    // Unmasked with flags pending: the host's next waiting instruction traps, not ours.
    {"X87UnmaskedWithPendingFlags",
     x87(0x0001 | kPrecision53 | kDown, 0x0020 | 0x0001 | 0x0080 | 0x8000), false},
    {"MxcsrDown", sse(kMxcsrDefault | 0x2000), true},
    {"MxcsrUp", sse(kMxcsrDefault | 0x4000), true},
    {"MxcsrTowardZero", sse(kMxcsrDefault | 0x6000), true},
    {"MxcsrFlushToZeroDenormalsAreZero",
     sse(kMxcsrDefault | kMxcsrFlushToZero | kMxcsrDenormalsAreZero), true},
    {"MxcsrAllUnmaskedWithFlags", sse(0x003F | 0x4000), true},
};

}  // namespace

std::vector<HostileState> hostileStates() {
    std::vector<HostileState> states;
    for (const X87OrSseState& s : kStates) {
        const bool skip = s.needsMxcsr && !processorHasMxcsr();
        states.push_back(
            {s.name, s.state,
             skip ? "this processor has no SSE, so there is no MXCSR to set" : nullptr});
    }
    return states;
}

void expectCleanStart(const FloatingPointState& now) {
    EXPECT_EQ(now.x87Control & kAllMasked, kAllMasked);
    if (processorHasMxcsr()) {
        EXPECT_EQ(now.mxcsr & 0x1F80u, 0x1F80u);
    }
}

}  // namespace matlight::testing
