/*
 * Both routines forward to applyMaterial, which derives the coefficients and colours the listed
 * vertices under one floating-point guard; they differ only in the scalarKernel traversal they
 * pass.
 */
#include <matlight/reference_routines.h>

#include "apply_material.h"
#include "arch/generic/kernels_scalar.h"

namespace matlight {

void referenceApplyMaterial(const VertexLightBuffer* lightBuffer, const LightFilter* filter,
                            const AmbientLevel* ambient, const MaterialColour* material,
                            const VertexIndexList* indexList, OutputVertex* outputVertices,
                            int32_t /*reserved*/) {
    // A template argument must be a constant expression, so this relies on scalarKernel being
    // constexpr in kernels_scalar.h; an extern const declaration would not compile here.
    applyMaterial<scalarKernel.plain>(lightBuffer, filter, ambient, material, indexList,
                                      outputVertices);
}

void referenceApplyMaterialPerVertex(const VertexLightBuffer* lightBuffer,
                                     const LightFilter* filter, const AmbientLevel* ambient,
                                     const MaterialColour* material,
                                     const VertexIndexList* indexList, OutputVertex* outputVertices,
                                     int32_t /*reserved*/) {
    // This traversal also consults skipFlags, so that array must cover every listed index.
    applyMaterial<scalarKernel.skipping>(lightBuffer, filter, ambient, material, indexList,
                                         outputVertices);
}

}  // namespace matlight
