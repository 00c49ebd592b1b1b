// The SSE2 kernels: the shared traversals over the SSE2 shader.
#include "arch/x86/shader_sse2.h"
#include "arch/x86/shader_sse2_pair.h"
#include "arch/x86/x86_kernels.h"
#include "colour_traversal.h"

namespace matlight {

const ColourKernel sse2Kernel = {"sse2", colourOneAtATime<Sse2Shader, false>,
                                 colourOneAtATime<Sse2Shader, true>};
const ColourKernel sse2UnrolledKernel = {"sse2Unrolled", colourFourAtATime<Sse2Shader, false>,
                                         colourFourAtATime<Sse2Shader, true>};

// Two vertices per register on fresh lists; the skipping form keeps the unrolled traversal.
const ColourKernel sse2PairsKernel = {"sse2Pairs", colourInPairs<Sse2PairShader>,
                                      colourFourAtATime<Sse2Shader, true>};

}  // namespace matlight
