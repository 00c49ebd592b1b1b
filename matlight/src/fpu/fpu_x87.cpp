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
#include <mmintrin.h>

#include <new>

#include "fpu.h"
#include "fpu/x87_environment.h"

namespace matlight {
namespace {

// Precision 53 bits, round to nearest, all six exceptions masked. (The truncation at the end of the
// set-up switches it to rounding toward zero: truncateToLaneVectors below.)
const uint16_t kSetUpControlWord = 0x027F;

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
    s.wholeEnvironmentSaved = (s.status & (kX87ErrorSummary | kX87StackTop)) != 0;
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
    if (((status ^ s.status) & kX87KeptStatusBits) != 0) {
        if ((s.status & kX87KeptStatusBits) == 0) {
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

namespace {

// Only a store to memory rounds: a plain cast may stay in the wider register.
inline float roundToSingle(double value) {
    volatile float stored = static_cast<float>(value);
    return stored;
}

// The set-up's control word (53-bit precision, all exceptions masked) rounding toward zero.
const uint16_t kTruncatingControlWord = 0x0E7F;

// fistp under the round-toward-zero mode, switched to once for the whole batch and left so (a
// plain cast would switch twice for every value). The guard's end restores the caller's control
// word; the quantisation's x * k + 1/2 does not depend on the rounding mode where it matters (it
// is exact wherever the result can be non-zero), so a quantise after this one is still exact.
//
// 32 bits are enough: every value outside them (and not-a-number) stores 0x80000000, whose low
// 16 bits, 0, are the lane such a value gets, as is that of -2^31 itself. An MMX register gathers
// each vector's four lanes for one 8-byte store; it is emptied again for the x87 code after it.
inline void truncateToLaneVectors(const double* values, LaneVector* const* vectors,
                                  int vectorCount) {
    static const uint16_t truncating = kTruncatingControlWord;
    __asm__ __volatile__("fldcw %0" : : "m"(truncating) : "memory");
    int32_t truncated[4 * kMaxLaneVectors];
    for (int i = 0; i < 4 * vectorCount; ++i)
        __asm__ __volatile__("fistpl %0" : "=m"(truncated[i]) : "t"(values[i]) : "st");
    for (int v = 0; v < vectorCount; ++v) {
        const int32_t* const four = truncated + 4 * v;
        __m64 low = _mm_unpacklo_pi32(_mm_cvtsi32_si64(four[0]), _mm_cvtsi32_si64(four[1]));
        __m64 high = _mm_unpacklo_pi32(_mm_cvtsi32_si64(four[2]), _mm_cvtsi32_si64(four[3]));
        // Each low half sign-extended, so that the saturating pack keeps it as it is.
        low = _mm_srai_pi32(_mm_slli_pi32(low, 16), 16);
        high = _mm_srai_pi32(_mm_slli_pi32(high, 16), 16);
        *reinterpret_cast<__m64*>(vectors[v]) = _mm_packs_pi32(low, high);
    }
    _mm_empty();
}

}  // namespace
}  // namespace matlight

#include "coefficients_tpl.h"
