/*
 * Lists the kernels this build has, for walking by count.
 */
#include "colour_kernels.h"

namespace matlight {

const ColourKernel* const compiledKernels[] = {
    &scalarKernel,
#if defined(MATLIGHT_HAVE_MMX_KERNEL)
    &mmxKernel,    &mmxUnrolledKernel,
#endif
#if defined(MATLIGHT_HAVE_SSE2_KERNEL)
    &sse2Kernel,   &sse2UnrolledKernel,
#endif
};
// Taken from the array itself, so it follows the conditional entries.
const int compiledKernelCount = sizeof compiledKernels / sizeof compiledKernels[0];

}  // namespace matlight
