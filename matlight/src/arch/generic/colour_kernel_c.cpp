// The portable kernel: the shared one-at-a-time traversal over the scalar shader.
#include "arch/generic/generic_kernels.h"
#include "arch/generic/shader_c.h"
#include "colour_traversal.h"

namespace matlight {

const ColourKernel scalarKernel = {"scalar", colourOneAtATime<ScalarShader, false>,
                                   colourOneAtATime<ScalarShader, true>};

}  // namespace matlight
