#include "kernel_table.h"

#include "arch/generic/generic_kernels.h"
#if defined(MATLIGHT_KERNELS_MMX) || defined(MATLIGHT_KERNELS_SSE2)
#  include "arch/x86/x86_kernels.h"
#endif
#if defined(MATLIGHT_KERNELS_NEON)
#  include "arch/arm/arm_kernels.h"
#endif

namespace matlight {

// The build names the record as MATLIGHT_NATIVE_KERNEL.
const ColourKernel& nativeKernel = MATLIGHT_NATIVE_KERNEL;

}  // namespace matlight
