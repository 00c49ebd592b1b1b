// The AVX2 family (x86-64-v3 processors, where the compiler targets them: -march=x86-64-v3),
// whose kernels leave the MMX state alone.
#ifndef MATLIGHT_ARCH_X86_KERNELS_AVX2_H
#define MATLIGHT_ARCH_X86_KERNELS_AVX2_H

#include "arch/x86/shader_avx2.h"
#include "colour_kernel.h"
#include "traversals/colour_four_at_a_time.h"
#include "traversals/colour_in_pairs.h"
#include "traversals/colour_in_rows_of_eight.h"
#include "traversals/colour_one_at_a_time.h"

namespace matlight {

inline constexpr ColourKernel avx2Kernel = {"avx2", colourOneAtATime<Avx2Shader, false>,
                                            colourOneAtATime<Avx2Shader, true>};
inline constexpr ColourKernel avx2FourAtATimeKernel = {
    "avx2FourAtATime", colourFourAtATime<Avx2Shader, false>, colourFourAtATime<Avx2Shader, true>};
// The pairs traversal over four vertices per register, to weigh the rows of eight against it.
inline constexpr ColourKernel avx2PairsKernel = {"avx2Pairs", colourInPairs<Avx2Shader>,
                                                 colourFourAtATime<Avx2Shader, true>};
// Rows of eight on fresh lists, the pairs traversal's steps elsewhere; the skipping form takes
// four entries at a time.
inline constexpr ColourKernel avx2RowsKernel = {"avx2Rows", colourInRowsOfEight<Avx2Shader>,
                                                colourFourAtATime<Avx2Shader, true>};

// The family, for the table of every compiled kernel.
inline constexpr const ColourKernel* avx2Family[] = {&avx2Kernel, &avx2FourAtATimeKernel,
                                                     &avx2PairsKernel, &avx2RowsKernel};

}  // namespace matlight

#endif
