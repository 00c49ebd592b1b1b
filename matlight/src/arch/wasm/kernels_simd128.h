// The WebAssembly SIMD128 kernels (wasm32 builds with -msimd128).
#ifndef MATLIGHT_ARCH_WASM_KERNELS_SIMD128_H
#define MATLIGHT_ARCH_WASM_KERNELS_SIMD128_H

#include "arch/wasm/shader_simd128.h"
#include "arch/wasm/shader_simd128_pair.h"
#include "colour_kernel.h"
#include "traversals/colour_four_at_a_time.h"
#include "traversals/colour_in_pairs.h"
#include "traversals/colour_one_at_a_time.h"

namespace matlight {

inline constexpr ColourKernel simd128Kernel = {"simd128", colourOneAtATime<Simd128Shader, false>,
                                               colourOneAtATime<Simd128Shader, true>};
inline constexpr ColourKernel simd128FourAtATimeKernel = {"simd128FourAtATime",
                                                          colourFourAtATime<Simd128Shader, false>,
                                                          colourFourAtATime<Simd128Shader, true>};
// Two vertices per register on fresh lists; the skipping form takes four entries at a time.
inline constexpr ColourKernel simd128PairsKernel = {
    "simd128Pairs", colourInPairs<Simd128PairShader>, colourFourAtATime<Simd128Shader, true>};

// The family, for the table of every compiled kernel.
inline constexpr const ColourKernel* simd128Family[] = {&simd128Kernel, &simd128FourAtATimeKernel,
                                                        &simd128PairsKernel};

}  // namespace matlight

#endif
