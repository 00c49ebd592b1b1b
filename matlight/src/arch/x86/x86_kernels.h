// The x86 kernels: MMX (32-bit and 64-bit builds) and SSE2. Which of them a build compiles, and
// which one it ships, is decided in matlight/CMakeLists.txt.
#ifndef MATLIGHT_ARCH_X86_X86_KERNELS_H
#define MATLIGHT_ARCH_X86_X86_KERNELS_H

#include "colour_kernel.h"

namespace matlight {

// One entry at a time: the yardstick for the unrolled form.
extern const ColourKernel mmxKernel;
// Four entries per pass.
extern const ColourKernel mmxUnrolledKernel;
// Runs of vertices in a row, four at a time with one test of their flags, where the list has them.
extern const ColourKernel mmxRunsKernel;

extern const ColourKernel sse2Kernel;
extern const ColourKernel sse2UnrolledKernel;
// Two vertices per register where the list allows it.
extern const ColourKernel sse2PairsKernel;

}  // namespace matlight

#endif
