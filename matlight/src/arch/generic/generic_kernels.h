// The portable kernel, compiled into every build: the reference every vector kernel is tested
// against, and the shipped kernel where no vector family is chosen.
#ifndef MATLIGHT_ARCH_GENERIC_GENERIC_KERNELS_H
#define MATLIGHT_ARCH_GENERIC_GENERIC_KERNELS_H

#include "colour_kernel.h"

namespace matlight {

extern const ColourKernel scalarKernel;

}  // namespace matlight

#endif
