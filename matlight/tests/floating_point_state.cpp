#include "floating_point_state.h"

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

}  // namespace

FloatingPointState currentState() {
    const X87Environment env = storeEnvironment();
    return {env.control, env.status, env.tag, storeMxcsr()};
}

// Not inlined, so that the compiler keeps all of its own work outside the hostile window.
__attribute__((noinline)) FloatingPointState stateAfterCallUnder(
    const FloatingPointState& hostile, const std::function<void()>& call) {
    const X87Environment saved = storeEnvironment();
    const uint32_t savedMxcsr = storeMxcsr();
    X87Environment hostileEnv = saved;
    hostileEnv.control = hostile.x87Control;
    hostileEnv.status = hostile.x87Status;
    hostileEnv.tag = hostile.x87Tag;
    const uint32_t hostileMxcsr = hostile.mxcsr;

    X87Environment after;
    uint32_t afterMxcsr;
    __asm__ __volatile__("ldmxcsr %0\n\tfldenv %1"
                         :
                         : "m"(hostileMxcsr), "m"(hostileEnv)
                         : "memory");
    call();
    __asm__ __volatile__("fnstenv %0\n\tstmxcsr %1" : "=m"(after), "=m"(afterMxcsr) : : "memory");
    __asm__ __volatile__("fnclex\n\tfldenv %0\n\tldmxcsr %1"
                         :
                         : "m"(saved), "m"(savedMxcsr)
                         : "memory");
    return {after.control, after.status, after.tag, afterMxcsr};
}

}  // namespace matlight::testing
