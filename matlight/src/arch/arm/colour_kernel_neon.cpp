// The NEON kernels: the shared traversals over the NEON shader.
#include "arch/arm/arm_kernels.h"
#include "arch/arm/shader_neon.h"
#include "colour_traversal.h"

namespace matlight {

const ColourKernel neonKernel = {"neon", colourOneAtATime<NeonShader, false>,
                                 colourOneAtATime<NeonShader, true>};
const ColourKernel neonUnrolledKernel = {"neonUnrolled", colourFourAtATime<NeonShader, false>,
                                         colourFourAtATime<NeonShader, true>};

}  // namespace matlight
