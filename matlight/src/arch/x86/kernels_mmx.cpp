// The MMX family's kernels, for the table of every compiled kernel.
#include "arch/x86/kernels_mmx.h"

#include "kernel_table.h"

namespace matlight {
namespace {
const ColourKernel* const kKernels[] = {&mmxKernel, &mmxFourAtATimeKernel, &mmxRowsKernel};
}  // namespace

extern const KernelFamily mmxKernels = {kKernels, sizeof kKernels / sizeof kKernels[0]};

}  // namespace matlight
