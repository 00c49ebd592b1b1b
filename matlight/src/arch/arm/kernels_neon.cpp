// The NEON family's kernels, for the table of every compiled kernel.
#include "arch/arm/kernels_neon.h"

#include "kernel_table.h"

namespace matlight {
namespace {
const ColourKernel* const kKernels[] = {&neonKernel, &neonFourAtATimeKernel};
}  // namespace

extern const KernelFamily neonKernels = {kKernels, sizeof kKernels / sizeof kKernels[0]};

}  // namespace matlight
