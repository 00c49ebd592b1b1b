// Every kernel compiled into this build, by name, for the tests and the benchmark. The library
// itself does not link the table: its routines call the shipped kernel directly.
#ifndef MATLIGHT_KERNEL_TABLE_H
#define MATLIGHT_KERNEL_TABLE_H

#include <stddef.h>

#include <vector>

#include "colour_kernel.h"

namespace matlight {

// One family's kernels, defined as <family>Kernels in its arch/<folder>/kernels_<family>.cpp.
struct KernelFamily {
    const ColourKernel* const* kernels;
    size_t count;
};

// Every compiled kernel, family by family in the build's order, the portable "scalar" first.
const std::vector<const ColourKernel*>& compiledKernels();

// The compiled kernel of that name, or nullptr.
const ColourKernel* findKernel(const char* name);

}  // namespace matlight

#endif
