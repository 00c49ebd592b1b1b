// x86: the x87 environment and, where there is SSE, MXCSR.
#include "caller_state.h"

#include <cpuid.h>
#include <stdio.h>

namespace matlight::testing {
namespace {

constexpr uint16_t kX87Inexact = 0x0020;
// The exception flags, the stack fault and the error summary.
constexpr uint16_t kX87FlagBits = kX87ExceptionFlags | 0x0040 | kX87ErrorSummary;
constexpr uint32_t kMxcsrFlags = 0x003F, kMxcsrInexact = 0x0020;
constexpr uint32_t kMxcsrDefinedBits = 0xFFFF;

X87Environment storeEnvironment() {
    X87Environment env;
    // fnstenv masks every exception after storing; put the environment straight back.
    __asm__ __volatile__("fnstenv %0\n\tfldenv %0" : "=m"(env) : : "memory");
    return env;
}

// fnclex first: the environment being replaced may hold pending unmasked flags.
void loadEnvironment(const X87Environment& env) {
    __asm__ __volatile__("fnclex\n\tfldenv %0" : : "m"(env) : "memory");
}

uint32_t storeMxcsr() {
    uint32_t value;
    __asm__ __volatile__("stmxcsr %0" : "=m"(value) : : "memory");
    return value;
}

void loadMxcsr(uint32_t value) { __asm__ __volatile__("ldmxcsr %0" : : "m"(value) : "memory"); }

bool askProcessorForSse() {
    unsigned eax, ebx, ecx, edx;
    // On i386, __get_cpuid also finds out whether there is a CPUID instruction at all.
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & bit_SSE) != 0;
}

X87Environment environmentOf(const FloatingPointState& state, X87Environment env) {
    env.control = state.x87Control;
    env.status = state.x87Status;
    env.tag = state.x87Tag;
    return env;
}

}  // namespace

bool processorHasMxcsr() {
    static const bool hasMxcsr = askProcessorForSse();
    return hasMxcsr;
}

FloatingPointState currentState() {
    const X87Environment env = storeEnvironment();
    return {env.control, env.status, env.tag, processorHasMxcsr() ? storeMxcsr() : 0u};
}

FloatingPointState asLoaded(const FloatingPointState& state) {
    FloatingPointState legal = state;
    legal.mxcsr = processorHasMxcsr() ? state.mxcsr & kMxcsrDefinedBits : 0u;
    return stateAfterCallUnder(legal, [] {});
}

bool callerStateKept(const FloatingPointState& caller, const FloatingPointState& after) {
    return after.x87Control == caller.x87Control &&
           ((after.x87Status ^ caller.x87Status) & kX87KeptStatusBits) == 0 &&
           after.x87Tag == kX87TagAllEmpty && (!processorHasMxcsr() || after.mxcsr == caller.mxcsr);
}

std::string describe(const FloatingPointState& state) {
    char text[80];
    snprintf(text, sizeof text, "x87 control %04x status %04x tag %04x, MXCSR %04x",
             state.x87Control, state.x87Status, state.x87Tag, static_cast<unsigned>(state.mxcsr));
    return text;
}

FloatingPointState withExceptionFlags(const FloatingPointState& state, bool inexact) {
    FloatingPointState flagged = state;
    flagged.x87Status =
        static_cast<uint16_t>((state.x87Status & ~kX87FlagBits) | (inexact ? kX87Inexact : 0));
    if (processorHasMxcsr()) {
        flagged.mxcsr = (state.mxcsr & ~kMxcsrFlags) | (inexact ? kMxcsrInexact : 0);
    }
    return flagged;
}

// Not inlined, so that the compiler keeps all of its own work outside the caller's window.
__attribute__((noinline)) FloatingPointState stateAfterCallUnder(
    const FloatingPointState& caller, const std::function<void()>& call) {
    // Asked before the window, so that the window holds no work of this program's own.
    const bool withMxcsr = processorHasMxcsr();
    const X87Environment saved = storeEnvironment();
    const uint32_t savedMxcsr = withMxcsr ? storeMxcsr() : 0u;
    const X87Environment callerEnv = environmentOf(caller, saved);

    X87Environment after;
    uint32_t afterMxcsr = 0;
    if (withMxcsr) loadMxcsr(caller.mxcsr);
    __asm__ __volatile__("fldenv %0" : : "m"(callerEnv) : "memory");
    call();
    __asm__ __volatile__("fnstenv %0" : "=m"(after) : : "memory");
    if (withMxcsr) afterMxcsr = storeMxcsr();
    loadEnvironment(saved);
    if (withMxcsr) loadMxcsr(savedMxcsr);
    return {after.control, after.status, after.tag, afterMxcsr};
}

CallerStateScope::CallerStateScope(const FloatingPointState& caller)
    : savedX87_(storeEnvironment()), savedMxcsr_(processorHasMxcsr() ? storeMxcsr() : 0u) {
    if (processorHasMxcsr()) loadMxcsr(caller.mxcsr);
    loadEnvironment(environmentOf(caller, savedX87_));
}

CallerStateScope::~CallerStateScope() {
    loadEnvironment(savedX87_);
    if (processorHasMxcsr()) loadMxcsr(savedMxcsr_);
}

}  // namespace matlight::testing
