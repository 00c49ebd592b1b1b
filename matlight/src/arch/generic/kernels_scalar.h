// The portable kernel, compiled into every build: the reference every vector kernel is tested
// against, and the shipped kernel where no vector family is chosen.
#ifndef MATLIGHT_ARCH_GENERIC_KERNELS_SCALAR_H
#define MATLIGHT_ARCH_GENERIC_KERNELS_SCALAR_H

#include "arch/generic/shader_scalar.h"
#include "colour_kernel.h"
#include "traversals/colour_one_at_a_time.h"

namespace matlight {

inline constexpr ColourKernel scalarKernel = {"scalar", colourOneAtATime<ScalarShader, false>,
                                              colourOneAtATime<ScalarShader, true>};

// The family, for the table of every compiled kernel.
inline constexpr const ColourKernel* scalarFamily[] = {&scalarKernel};

}  // namespace matlight

#endif
