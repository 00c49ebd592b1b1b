// The library's whole boundary: two C routines, exported by name (and on Windows by ordinal).
#include <matlight/matlight.h>

#include "apply_material.h"
#include "shipped_kernel.h"

extern "C" {

// The kernel is a template argument, so the choice is fixed at compile time and no table is
// searched during a call. The last argument is unnamed and its value has no effect.
MATLIGHT_API void MATLIGHT_CALL mmxApplyMaterial_(
    const VertexLightBuffer* lightBuffer, const LightFilter* filter, const AmbientLevel* ambient,
    const MaterialColour* material, const VertexIndexList* indexList, OutputVertex* outputVertices,
    int32_t /*reserved*/) {
    matlight::applyMaterial<matlight::kShippedKernel.plain>(lightBuffer, filter, ambient, material,
                                                            indexList, outputVertices);
}

// Takes the same arguments in the same order as the routine above and differs only in
// instantiating the traversal with the shipped kernel's skipping member instead of plain.
MATLIGHT_API void MATLIGHT_CALL mmxApplyMaterialPerVertex_(
    const VertexLightBuffer* lightBuffer, const LightFilter* filter, const AmbientLevel* ambient,
    const MaterialColour* material, const VertexIndexList* indexList, OutputVertex* outputVertices,
    int32_t /*reserved*/) {
    matlight::applyMaterial<matlight::kShippedKernel.skipping>(lightBuffer, filter, ambient,
                                                               material, indexList, outputVertices);
}

}  // extern "C"
