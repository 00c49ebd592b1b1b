// 32-bit x86: the coefficient set-up runs on the x87 unit.
//
// Saving and reloading the whole x87 environment (fnstenv/fldenv) costs about 75 ns, more than
// the rest of a short call, so the guard keeps the caller's control word and status word and
// touches no more than it must:
//   - the whole environment only when the caller has an unmasked exception pending (loading a
//     control word would raise it) or a stack top other than 0 (the MMX instructions reset it);
//   - the control word twice, the set-up's and then the caller's (cheap, unlike reading it to
//     compare);
//   - the status only when the call changed it: fnclex when the caller had nothing raised (the
//     common case of a host that has not computed yet), a patched environment otherwise (rare,
//     since the set-up raises at most the inexact flag that almost every host has raised).
//   - the rounding mode once, to toward zero for the batch of truncations that ends the set-up,
//     and not back: the guard's end gives the caller's control word back in any case.
// Every fldcw and fnstsw waits for the x87 work in flight, so each one left out counts.
// The condition codes C0-C3 are scratch, as after any x87 instruction.
#include "fpu.h"

#include <new>

namespace matlight {
namespace {

// Precision 53 bits, round to nearest, all six exceptions masked. (The truncation at the end of the
// set-up switches it to rounding toward zero: lane_truncation_x87.h.)
const uint16_t kSetUpControlWord = 0x027F;

// Status word bits the caller gets back exactly: the six exception flags, stack fault, error
// summary, stack top and busy.
const uint16_t kKeptStatusBits = 0xB8FF;
const uint16_t kErrorSummary = 0x0080;
const uint16_t kStackTop = 0x3800;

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
    // Kept in place: a control word stored by fnstcw and copied through a general register would
    // wait for the store to be forwarded. The status word comes through AX for the same reason.
    SavedState& s = *new (saved_) SavedState;
    __asm__ __volatile__("fnstsw %%ax\n\tfnstcw %1" : "=a"(s.status), "=m"(s.control) : : "memory");
    s.wholeEnvironmentSaved = (s.status & (kErrorSummary | kStackTop)) != 0;
    if (__builtin_expect(s.wholeEnvironmentSaved, 0)) {
        // fnstenv keeps the pending exception for the caller, fnclex drops it for us.
        __asm__ __volatile__("fnstenv %0\n\tfnclex" : "=m"(s.environment) : : "memory");
    }
    __asm__ __volatile__("fldcw %0" : : "m"(kSetUpControlWord) : "memory");
}

// Runs after the traversal has emptied the MMX state.
__attribute__((noinline)) FloatingPointGuard::~FloatingPointGuard() {
    SavedState& s = *std::launder(reinterpret_cast<SavedState*>(saved_));
    if (__builtin_expect(s.wholeEnvironmentSaved, 0)) {
        __asm__ __volatile__("fldenv %0" : : "m"(s.environment) : "memory");
        return;
    }
    uint16_t status;
    __asm__ __volatile__("fnstsw %%ax" : "=a"(status) : : "memory");
    if (((status ^ s.status) & kKeptStatusBits) != 0) {
        if ((s.status & kKeptStatusBits) == 0) {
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

}  // namespace matlight
