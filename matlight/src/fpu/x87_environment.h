// The x87 environment as fnstenv and fldenv lay it out in 32-bit protected mode: the library's
// guard keeps one of the caller's, and the test programs build hostile ones.
#ifndef MATLIGHT_FPU_X87_ENVIRONMENT_H
#define MATLIGHT_FPU_X87_ENVIRONMENT_H

#include <stdint.h>

namespace matlight {

struct X87Environment {
    uint16_t control, unused0, status, unused1, tag, unused2;
    uint32_t instructionOffset;
    uint16_t instructionSelector, opcode;
    uint32_t operandOffset;
    uint16_t operandSelector, unused3;
};
static_assert(sizeof(X87Environment) == 28, "fnstenv stores 28 bytes in 32-bit form");

// Status word bits: the six exception flags, stack fault, error summary, stack top, busy.
constexpr uint16_t kX87ExceptionFlags = 0x003F;
constexpr uint16_t kX87ErrorSummary = 0x0080;
constexpr uint16_t kX87StackTop = 0x3800;
// What a caller gets back exactly: the exception flags, stack fault, error summary, stack top and
// busy. The condition codes C0-C3 are scratch after any x87 instruction.
constexpr uint16_t kX87KeptStatusBits = 0xB8FF;
// Tag word: every register empty, as the calling conventions have it at any call.
constexpr uint16_t kX87TagAllEmpty = 0xFFFF;

}  // namespace matlight

#endif
