// x86: the x87 environment and, where there is SSE, MXCSR.
#include "floating_point_state.h"

#include <cpuid.h>

#include <cstring>

namespace matlight::testing {
namespace {

// The x87 environment as fnstenv/fldenv lay it out in 32-bit form.
struct X87Environment {
    uint16_t control, unused0, status, unused1, tag, unused2;
    uint32_t instructionOffset;
    uint16_t instructionSelector, opcode;
    uint32_t operandOffset;
    uint16_t operandSelector, unused3;
};
static_assert(sizeof(X87Environment) == 28, "fnstenv stores 28 bytes");

X87Environment storeEnvironment() {
    X87Environment env;
    // fnstenv masks every exception after storing; put the environment straight back.
    __asm__ __volatile__("fnstenv %0\n\tfldenv %0" : "=m"(env) : : "memory");
    return env;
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

}  // namespace

bool processorHasMxcsr() {
    static const bool hasMxcsr = askProcessorForSse();
    return hasMxcsr;
}

FloatingPointState currentState() {
    const X87Environment env = storeEnvironment();
    return {env.control, env.status, env.tag, processorHasMxcsr() ? storeMxcsr() : 0u};
}

// Not inlined, so that the compiler keeps all of its own work outside the hostile window.
__attribute__((noinline)) FloatingPointState stateAfterCallUnder(
    const FloatingPointState& hostile, const std::function<void()>& call) {
    // Asked before the hostile window, so that the window holds no work of the test's own.
    const bool withMxcsr = processorHasMxcsr();
    const X87Environment saved = storeEnvironment();
    const uint32_t savedMxcsr = withMxcsr ? storeMxcsr() : 0u;
    X87Environment hostileEnv = saved;
    hostileEnv.control = hostile.x87Control;
    hostileEnv.status = hostile.x87Status;
    hostileEnv.tag = hostile.x87Tag;

    X87Environment after;
    uint32_t afterMxcsr = 0;
    if (withMxcsr) loadMxcsr(hostile.mxcsr);
    __asm__ __volatile__("fldenv %0" : : "m"(hostileEnv) : "memory");
    call();
    __asm__ __volatile__("fnstenv %0" : "=m"(after) : : "memory");
    if (withMxcsr) afterMxcsr = storeMxcsr();
    __asm__ __volatile__("fnclex\n\tfldenv %0" : : "m"(saved) : "memory");
    if (withMxcsr) loadMxcsr(savedMxcsr);
    return {after.control, after.status, after.tag, afterMxcsr};
}

}  // namespace matlight::testing
