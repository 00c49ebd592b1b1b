// 32-bit x86: the coefficient set-up runs on the x87 unit.
//
// Saving and reloading the whole x87 environment (fnstenv/fldenv) costs about 200 cycles, more
// than the rest of a short call, so the guard keeps the caller's control word and status word and
// touches the environment only when it must: when the caller has an unmasked exception pending on
// entry, or when the call changed the exception flags or the stack top. The condition codes
// C0-C3 are scratch, as after any x87 instruction.
#include "fpu.h"

#include "coefficients.h"

#include <string.h>

namespace matlight {
namespace {

// Precision 53 bits, round to nearest, all six exceptions masked.
const uint16_t kSetUpControlWord = 0x027F;

// Status word bits the caller gets back exactly: the six exception flags, stack fault, error
// summary, stack top and busy.
const uint16_t kKeptStatusBits = 0xB8FF;
const uint16_t kErrorSummary = 0x0080;

struct X87Environment {
    uint16_t control, unused0, status, unused1, tag, unused2;
    uint32_t pointers[4];
};
static_assert(sizeof(X87Environment) == 28, "fnstenv stores 28 bytes in 32-bit form");

struct SavedState {
    uint16_t control;
    uint16_t status;
    bool wholeEnvironmentSaved;
    X87Environment environment;
};
static_assert(sizeof(SavedState) <= 40, "fits the guard's storage");

}  // namespace

// Kept out of line (like the set-up itself) so that no floating-point work can be moved across
// the switch of environment.
__attribute__((noinline)) FloatingPointGuard::FloatingPointGuard() {
    SavedState s;
    __asm__ __volatile__("fnstcw %0\n\tfnstsw %1" : "=m"(s.control), "=m"(s.status) : : "memory");
    s.wholeEnvironmentSaved = (s.status & kErrorSummary) != 0;
    if (s.wholeEnvironmentSaved) {
        // An unmasked exception is pending: loading a control word would raise it. fnstenv keeps
        // it for the caller, fnclex drops it for us.
        __asm__ __volatile__("fnstenv %0\n\tfnclex" : "=m"(s.environment) : : "memory");
    }
    __asm__ __volatile__("fldcw %0" : : "m"(kSetUpControlWord) : "memory");
    memcpy(saved_, &s, sizeof s);
}

// Runs after the traversal has emptied the MMX state.
__attribute__((noinline)) FloatingPointGuard::~FloatingPointGuard() {
    SavedState s;
    memcpy(&s, saved_, sizeof s);
    if (s.wholeEnvironmentSaved) {
        __asm__ __volatile__("fldenv %0" : : "m"(s.environment) : "memory");
        return;
    }
    uint16_t status;
    __asm__ __volatile__("fnstsw %0" : "=m"(status) : : "memory");
    if (((status ^ s.status) & kKeptStatusBits) != 0) {
        if ((s.status & kKeptStatusBits) == 0) {
            // The common case of a caller with no flags raised: clearing ours is enough.
            __asm__ __volatile__("fnclex" : : : "memory");
        } else {
            X87Environment now;
            __asm__ __volatile__("fnstenv %0" : "=m"(now) : : "memory");
            now.status = s.status;
            __asm__ __volatile__("fldenv %0" : : "m"(now) : "memory");
        }
    }
    __asm__ __volatile__("fldcw %0" : : "m"(s.control) : "memory");
}

// fistp under the round-toward-zero mode, set once for the whole batch. A plain cast would switch
// the mode twice for every value, and the switch stalls the x87 unit.
void truncateToLanes(const double* values, int16_t* lanes, int count) {
    uint16_t callersControl;
    __asm__ __volatile__("fnstcw %0" : "=m"(callersControl) : : "memory");
    const uint16_t towardZero = callersControl | 0x0C00;
    __asm__ __volatile__("fldcw %0" : : "m"(towardZero) : "memory");
    for (int i = 0; i < count; ++i) {
        // Not-a-number, infinities and values beyond 64 bits store INT64_MIN.
        int64_t truncated;
        __asm__ __volatile__("fistpll %0" : "=m"(truncated) : "t"(values[i]) : "st");
        lanes[i] = laneOfTruncated(truncated);
    }
    __asm__ __volatile__("fldcw %0" : : "m"(callersControl) : "memory");
}

}  // namespace matlight
