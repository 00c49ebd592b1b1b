// The SIMD128 family's kernels, for the table of every compiled kernel.
#include "arch/wasm/kernels_simd128.h"

#include "kernel_table.h"

namespace matlight {
namespace {
const ColourKernel* const kKernels[] = {&simd128Kernel, &simd128FourAtATimeKernel,
                                        &simd128PairsKernel};
}  // namespace

extern const KernelFamily simd128Kernels = {kKernels, sizeof kKernels / sizeof kKernels[0]};

}  // namespace matlight
