#include "kernel_table.h"

// The build defines MATLIGHT_KERNELS_<FAMILY> for each family it compiles. Only the tests and the
// benchmark link this table; the library links native_kernel.cpp instead, and so only the family
// of the kernel it ships.
#include "compiled_kernel_records.h"

namespace matlight {

const ColourKernel* const kCompiledKernels[] = {
    &scalarKernel,
#if defined(MATLIGHT_KERNELS_MMX)
    &mmxKernel,    &mmxUnrolledKernel,  &mmxRunsKernel,
#endif
#if defined(MATLIGHT_KERNELS_SSE2)
    &sse2Kernel,   &sse2UnrolledKernel, &sse2PairsKernel,
#endif
#if defined(MATLIGHT_KERNELS_NEON)
    &neonKernel,   &neonUnrolledKernel,
#endif
};
const int kCompiledKernelCount = sizeof kCompiledKernels / sizeof kCompiledKernels[0];

}  // namespace matlight
