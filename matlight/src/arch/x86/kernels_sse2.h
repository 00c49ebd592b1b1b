// The SSE2 family (every x86_64 processor; i386 builds with -msse2), whose kernels leave the MMX
// state alone.
#ifndef MATLIGHT_ARCH_X86_KERNELS_SSE2_H
#define MATLIGHT_ARCH_X86_KERNELS_SSE2_H

#include "arch/x86/shader_sse2.h"
#include "arch/x86/shader_sse2_pair.h"
#include "colour_kernel.h"
#include "traversals/colour_four_at_a_time.h"
#include "traversals/colour_in_pairs.h"
#include "traversals/colour_one_at_a_time.h"

namespace matlight {

inline constexpr ColourKernel sse2Kernel = {"sse2", colourOneAtATime<Sse2Shader, false>,
                                            colourOneAtATime<Sse2Shader, true>};
inline constexpr ColourKernel sse2FourAtATimeKernel = {
    "sse2FourAtATime", colourFourAtATime<Sse2Shader, false>, colourFourAtATime<Sse2Shader, true>};
// Two vertices per register on fresh lists; the skipping form takes four entries at a time.
inline constexpr ColourKernel sse2PairsKernel = {"sse2Pairs", colourInPairs<Sse2PairShader>,
                                                 colourFourAtATime<Sse2Shader, true>};

// The family, for the table of every compiled kernel.
inline constexpr const ColourKernel* sse2Family[] = {&sse2Kernel, &sse2FourAtATimeKernel,
                                                     &sse2PairsKernel};

}  // namespace matlight

#endif
