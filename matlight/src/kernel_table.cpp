#include "kernel_table.h"

// The build defines MATLIGHT_KERNELS_<FAMILY> for each family it compiles and
// MATLIGHT_NATIVE_KERNEL as the record the library ships.
#include "arch/generic/generic_kernels.h"
#if defined(MATLIGHT_KERNELS_MMX) || defined(MATLIGHT_KERNELS_SSE2)
#  include "arch/x86/x86_kernels.h"
#endif

namespace matlight {

const ColourKernel* const kCompiledKernels[] = {
    &scalarKernel,
#if defined(MATLIGHT_KERNELS_MMX)
    &mmxKernel,    &mmxUnrolledKernel,
#endif
#if defined(MATLIGHT_KERNELS_SSE2)
    &sse2Kernel,   &sse2UnrolledKernel,
#endif
};
const int kCompiledKernelCount = sizeof kCompiledKernels / sizeof kCompiledKernels[0];

const ColourKernel& nativeKernel = MATLIGHT_NATIVE_KERNEL;

}  // namespace matlight
