// The library's whole boundary: two C routines, exported by name (and on Windows by ordinal).
#include <matlight/matlight.h>

#include "apply_material.h"

// The kernel the library ships, named by the build (matlight/CMakeLists.txt): the record
// MATLIGHT_SHIPPED_KERNEL of the family header MATLIGHT_SHIPPED_KERNELS,
// arch/<folder>/kernels_<family>.h. Its traversals are called directly.
#include MATLIGHT_SHIPPED_KERNELS

namespace {
constexpr const matlight::ColourKernel& kShipped = matlight::MATLIGHT_SHIPPED_KERNEL;
}  // namespace

extern "C" {

MATLIGHT_API void MATLIGHT_CALL mmxApplyMaterial_(
    const VertexLightBuffer* lightBuffer, const LightFilter* filter, const AmbientLevel* ambient,
    const MaterialColour* material, const VertexIndexList* indexList, OutputVertex* outputVertices,
    int32_t /*reserved*/) {
    matlight::applyMaterial<kShipped.colourUnlessDone>(lightBuffer, filter, ambient, material,
                                                       indexList, outputVertices);
}

MATLIGHT_API void MATLIGHT_CALL mmxApplyMaterialPerVertex_(
    const VertexLightBuffer* lightBuffer, const LightFilter* filter, const AmbientLevel* ambient,
    const MaterialColour* material, const VertexIndexList* indexList, OutputVertex* outputVertices,
    int32_t /*reserved*/) {
    matlight::applyMaterial<kShipped.colourUnlessSkippedOrDone>(
        lightBuffer, filter, ambient, material, indexList, outputVertices);
}

}  // extern "C"
