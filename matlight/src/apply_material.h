// One call of a material routine: set up the coefficients under a clean floating-point
// environment, colour the listed vertices with the given traversal, give the environment back.
#ifndef MATLIGHT_APPLY_MATERIAL_H
#define MATLIGHT_APPLY_MATERIAL_H

#include "coefficients.h"
#include "colour_kernel.h"
#include "fpu.h"

namespace matlight {

inline __attribute__((always_inline)) void applyMaterial(
    ColourVerticesFunction colourVertices, const VertexLightBuffer* lightBuffer,
    const LightFilter* filter, const AmbientLevel* ambient, const MaterialColour* material,
    const VertexIndexList* indexList, OutputVertex* outputVertices) {
    // The traversal runs inside the guard too: the caller may have unmasked exceptions with
    // flags pending, which the first MMX instruction would raise. The guard's destructor comes
    // after the traversal has emptied the MMX state.
    FloatingPointGuard guard;
    const MaterialCoefficients coefficients = prepareCoefficients(*filter, *ambient, *material);
    colourVertices(coefficients, *lightBuffer, *indexList, outputVertices);
}

// The same with a traversal fixed at compile time, which the call reaches directly.
template <ColourVerticesFunction colourVertices>
void applyMaterial(const VertexLightBuffer* lightBuffer, const LightFilter* filter,
                   const AmbientLevel* ambient, const MaterialColour* material,
                   const VertexIndexList* indexList, OutputVertex* outputVertices) {
    applyMaterial(colourVertices, lightBuffer, filter, ambient, material, indexList,
                  outputVertices);
}

}  // namespace matlight

#endif
