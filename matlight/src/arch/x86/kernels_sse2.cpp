// The SSE2 family's kernels, for the table of every compiled kernel.
#include "arch/x86/kernels_sse2.h"

#include "kernel_table.h"

namespace matlight {
namespace {
const ColourKernel* const kKernels[] = {&sse2Kernel, &sse2FourAtATimeKernel, &sse2PairsKernel};
}  // namespace

extern const KernelFamily sse2Kernels = {kKernels, sizeof kKernels / sizeof kKernels[0]};

}  // namespace matlight
