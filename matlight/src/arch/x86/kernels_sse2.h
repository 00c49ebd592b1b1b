// The SSE2 kernels (every x86_64 processor; 32-bit builds with -msse2), which leave the MMX state
// alone.
#ifndef MATLIGHT_ARCH_X86_KERNELS_SSE2_H
#define MATLIGHT_ARCH_X86_KERNELS_SSE2_H

#include "arch/x86/shader_sse2.h"
#include "arch/x86/shader_sse2_pair.h"
#include "colour_kernel.h"
#include "traversals/colour_four_at_a_time.h"
#include "traversals/colour_in_pairs.h"
#include "traversals/colour_one_at_a_time.h"

namespace matlight {

inline constexpr KernelRecord<Sse2Shader> sse2Kernel = {
    {"sse2", colourOneAtATime<Sse2Shader, false>, colourOneAtATime<Sse2Shader, true>}};
inline constexpr KernelRecord<Sse2Shader> sse2FourAtATimeKernel = {
    {"sse2FourAtATime", colourFourAtATime<Sse2Shader, false>, colourFourAtATime<Sse2Shader, true>}};
// Two vertices per register on fresh lists; the skipping form takes four entries at a time.
inline constexpr KernelRecord<Sse2PairShader> sse2PairsKernel = {
    {"sse2Pairs", colourInPairs<Sse2PairShader>, colourFourAtATime<Sse2Shader, true>}};

}  // namespace matlight

#endif
