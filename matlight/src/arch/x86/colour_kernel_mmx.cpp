// The MMX kernels: the shared traversals over the MMX shader.
#include "arch/x86/shader_mmx.h"
#include "arch/x86/x86_kernels.h"
#include "colour_traversal.h"

namespace matlight {

const ColourKernel mmxKernel = {"mmx", colourOneAtATime<MmxShader, false>,
                                colourOneAtATime<MmxShader, true>};
const ColourKernel mmxUnrolledKernel = {"mmxUnrolled", colourFourAtATime<MmxShader, false>,
                                        colourFourAtATime<MmxShader, true>};
// Fresh runs taken together; the skipping form keeps the unrolled traversal.
const ColourKernel mmxRunsKernel = {"mmxRuns", colourInRuns<MmxShader>,
                                    colourFourAtATime<MmxShader, true>};

}  // namespace matlight
