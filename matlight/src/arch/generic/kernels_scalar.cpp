// The portable family's kernels, for the table of every compiled kernel.
#include "arch/generic/kernels_scalar.h"

#include "kernel_table.h"

namespace matlight {
namespace {
const ColourKernel* const kKernels[] = {&scalarKernel};
}  // namespace

extern const KernelFamily scalarKernels = {kKernels, sizeof kKernels / sizeof kKernels[0]};

}  // namespace matlight
