// The portable scalar versions of the two exported routines: the same traversal and arithmetic,
// lane by lane, with no vector instructions. Tests, the benchmark and the demo compare the
// shipped routines against these.
#ifndef MATLIGHT_REFERENCE_ROUTINES_H
#define MATLIGHT_REFERENCE_ROUTINES_H

#include <matlight/matlight.h>

namespace matlight {

void referenceApplyMaterial(const VertexLightBuffer* lightBuffer, const LightFilter* filter,
                            const AmbientLevel* ambient, const MaterialColour* material,
                            const VertexIndexList* indexList, OutputVertex* outputVertices,
                            int32_t reserved);

void referenceApplyMaterialPerVertex(const VertexLightBuffer* lightBuffer,
                                     const LightFilter* filter, const AmbientLevel* ambient,
                                     const MaterialColour* material,
                                     const VertexIndexList* indexList, OutputVertex* outputVertices,
                                     int32_t reserved);

}  // namespace matlight

#endif
