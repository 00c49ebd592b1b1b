// The AVX2 family's kernels, for the table of every compiled kernel.
#include "arch/x86/kernels_avx2.h"

#include "kernel_table.h"

namespace matlight {
namespace {
const ColourKernel* const kKernels[] = {&avx2Kernel, &avx2FourAtATimeKernel, &avx2PairsKernel,
                                        &avx2RowsKernel};
}  // namespace

extern const KernelFamily avx2Kernels = {kKernels, sizeof kKernels / sizeof kKernels[0]};

}  // namespace matlight
