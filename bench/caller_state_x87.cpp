// 32-bit x86: the caller's x87 control word and status flags.
#include <cstring>

#include "caller_state.h"

namespace matlight::bench {
namespace {

struct X87Environment {
    uint16_t control, unused0, status, unused1, tag, unused2;
    uint32_t pointers[4];
};
static_assert(sizeof(X87Environment) == 28, "fnstenv stores 28 bytes in 32-bit form");

constexpr uint16_t kInexact = 0x0020;
// All exceptions masked, with the reserved bit 6 that every control word carries.
constexpr uint16_t kMasked = 0x007F;

}  // namespace

std::vector<CallerState> callerStates() {
    return {
        // Linux starts at 64-bit precision, Windows at 53; 3D hosts often set 24.
        {"clean", false, kMasked | 0x0300},
        {"inexact", true, kMasked | 0x0300},
        {"inexact53", true, kMasked | 0x0200},
        {"inexact24chop", true, kMasked | 0x0C00},
    };
}

CallerStateScope::CallerStateScope(const CallerState& state) {
    static_assert(sizeof(X87Environment) <= sizeof saved_, "fits");
    X87Environment env;
    __asm__ __volatile__("fnstenv %0\n\tfldenv %0" : "=m"(env) : : "memory");
    std::memcpy(saved_, &env, sizeof env);
    if (state.x87Control != 0) env.control = state.x87Control;
    env.status = (env.status & ~0x00FF) | (state.inexactRaised ? kInexact : 0);
    __asm__ __volatile__("fldenv %0" : : "m"(env) : "memory");
}

CallerStateScope::~CallerStateScope() {
    X87Environment env;
    std::memcpy(&env, saved_, sizeof env);
    __asm__ __volatile__("fnclex\n\tfldenv %0" : : "m"(env) : "memory");
}

}  // namespace matlight::bench
