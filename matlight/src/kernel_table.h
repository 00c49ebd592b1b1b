// Every kernel compiled into this build, by name, for the tests and the benchmark. The library
// itself does not link the table: its routines call the shipped kernel directly.
#ifndef MATLIGHT_KERNEL_TABLE_H
#define MATLIGHT_KERNEL_TABLE_H

#include <vector>

#include "colour_kernel.h"

namespace matlight {

// Every compiled kernel, family by family from the plainest, the portable "scalar" first.
const std::vector<const ColourKernel*>& compiledKernels();

// The compiled kernel of that name, or nullptr.
const ColourKernel* findKernel(const char* name);

// One call of a material routine with one form of a kernel of the table, as the exported routines
// make theirs with the shipped kernel (apply_material.h): the set-up under the floating-point
// guard, then the traversal.
void applyKernel(ColourVerticesFunction colourVertices, const VertexLightBuffer* lightBuffer,
                 const LightFilter* filter, const AmbientLevel* ambient,
                 const MaterialColour* material, const VertexIndexList* indexList,
                 OutputVertex* outputVertices);

}  // namespace matlight

#endif
