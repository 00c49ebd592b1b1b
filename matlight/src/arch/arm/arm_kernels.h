// The aarch64 kernels. Whether a build compiles them, and which one it ships, is decided in
// matlight/CMakeLists.txt.
#ifndef MATLIGHT_ARCH_ARM_ARM_KERNELS_H
#define MATLIGHT_ARCH_ARM_ARM_KERNELS_H

#include "colour_kernel.h"

namespace matlight {

// One entry at a time: the yardstick for the unrolled form.
extern const ColourKernel neonKernel;
// Four entries per pass.
extern const ColourKernel neonUnrolledKernel;

}  // namespace matlight

#endif
