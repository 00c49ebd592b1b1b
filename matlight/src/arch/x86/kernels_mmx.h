// The MMX kernels, for 32-bit and 64-bit x86.
#ifndef MATLIGHT_ARCH_X86_KERNELS_MMX_H
#define MATLIGHT_ARCH_X86_KERNELS_MMX_H

#include "arch/x86/shader_mmx.h"
#include "colour_kernel.h"
#include "traversals/colour_four_at_a_time.h"
#include "traversals/colour_in_rows.h"
#include "traversals/colour_one_at_a_time.h"

namespace matlight {

// One entry at a time: the yardstick for the others.
inline constexpr ColourKernel mmxKernel = {"mmx", colourOneAtATime<MmxShader, false>,
                                           colourOneAtATime<MmxShader, true>};
inline constexpr ColourKernel mmxFourAtATimeKernel = {
    "mmxFourAtATime", colourFourAtATime<MmxShader, false>, colourFourAtATime<MmxShader, true>};
// Fresh rows taken together; the skipping form takes four entries at a time.
inline constexpr ColourKernel mmxRowsKernel = {"mmxRows", colourInRows<MmxShader>,
                                               colourFourAtATime<MmxShader, true>};

// The family, for the table of every compiled kernel.
inline constexpr const ColourKernel* mmxFamily[] = {&mmxKernel, &mmxFourAtATimeKernel,
                                                    &mmxRowsKernel};

}  // namespace matlight

#endif
