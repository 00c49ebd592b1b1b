// Every kernel compiled into this build, by name, and the one the library ships. The build
// decides both (MATLIGHT_KERNEL in matlight/CMakeLists.txt); nothing here looks at the compiler's
// instruction-set macros.
#ifndef MATLIGHT_KERNEL_TABLE_H
#define MATLIGHT_KERNEL_TABLE_H

#include "colour_kernel.h"

namespace matlight {

// The kernel the exported routines run.
extern const ColourKernel& nativeKernel;

// Every compiled kernel, the portable reference ("scalar") first.
extern const ColourKernel* const kCompiledKernels[];
extern const int kCompiledKernelCount;

// The compiled kernel of that name, or nullptr.
const ColourKernel* findKernel(const char* name);

}  // namespace matlight

#endif
