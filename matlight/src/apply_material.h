// One call of a material routine: set up the coefficients under a clean floating-point
// environment, colour the listed vertices with the given traversal, give the environment back.
#ifndef MATLIGHT_APPLY_MATERIAL_H
#define MATLIGHT_APPLY_MATERIAL_H

#include "coefficients.h"
#include "colour_kernel.h"
#include "fpu.h"

namespace matlight {

// The traversal is a template argument, so that the call reaches it directly in every build,
// optimised or not.
template <ColourVerticesFunction colourVertices>
inline __attribute__((always_inline)) void applyMaterial(const VertexLightBuffer* lightBuffer,
                                                         const LightFilter* filter,
                                                         const AmbientLevel* ambient,
                                                         const MaterialColour* material,
                                                         const VertexIndexList* indexList,
                                                         OutputVertex* outputVertices) {
    // The traversal runs inside the guard too: the caller may have unmasked exceptions with
    // flags pending, which the first MMX instruction would raise. The guard's destructor comes
    // after the traversal has emptied the MMX state.
    FloatingPointGuard guard;
    const MaterialCoefficients coefficients = prepareCoefficients(*filter, *ambient, *material);
    colourVertices(coefficients, *lightBuffer, *indexList, outputVertices);
}

}  // namespace matlight

#endif
