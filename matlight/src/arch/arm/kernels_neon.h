// The NEON kernels (every aarch64 processor).
#ifndef MATLIGHT_ARCH_ARM_KERNELS_NEON_H
#define MATLIGHT_ARCH_ARM_KERNELS_NEON_H

#include "arch/arm/shader_neon.h"
#include "colour_kernel.h"
#include "traversals/colour_four_at_a_time.h"
#include "traversals/colour_one_at_a_time.h"

namespace matlight {

inline constexpr ColourKernel neonKernel = {"neon", colourOneAtATime<NeonShader, false>,
                                            colourOneAtATime<NeonShader, true>};
inline constexpr ColourKernel neonFourAtATimeKernel = {
    "neonFourAtATime", colourFourAtATime<NeonShader, false>, colourFourAtATime<NeonShader, true>};

// The family, for the table of every compiled kernel.
inline constexpr const ColourKernel* neonFamily[] = {&neonKernel, &neonFourAtATimeKernel};

}  // namespace matlight

#endif
