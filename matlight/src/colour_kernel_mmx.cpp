// The MMX kernels: the shared traversals over the MMX shader.
#include "colour_traversal.h"
#include "shader_mmx.h"

namespace matlight {

const ColourKernel mmxKernel = {"mmx", colourOneAtATime<MmxShader, false>,
                                colourOneAtATime<MmxShader, true>};
const ColourKernel mmxUnrolledKernel = {"mmxUnrolled", colourFourAtATime<MmxShader, false>,
                                        colourFourAtATime<MmxShader, true>};

}  // namespace matlight
