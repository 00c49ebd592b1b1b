// Kept apart from the table: only tests and the benchmark look kernels up by name, and the
// Windows DLL, linked without a C runtime, has no strcmp.
#include <string.h>

#include "kernel_table.h"

namespace matlight {

const ColourKernel* findKernel(const char* name) {
    for (int i = 0; i < kCompiledKernelCount; ++i)
        if (strcmp(kCompiledKernels[i]->name, name) == 0) return kCompiledKernels[i];
    return nullptr;
}

}  // namespace matlight
