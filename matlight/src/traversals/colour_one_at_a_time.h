// The plainest traversal: one list entry at a time, in list order. The yardstick of every other
// traversal, and the one the portable kernel runs.
#ifndef MATLIGHT_TRAVERSALS_COLOUR_ONE_AT_A_TIME_H
#define MATLIGHT_TRAVERSALS_COLOUR_ONE_AT_A_TIME_H

#include "colour_kernel.h"
#include "shader_traits.h"

namespace matlight {

// One list entry: colour the vertex unless it is skipped or done.
template <typename Shader, bool skipping>
inline __attribute__((always_inline)) void colourEntry(uint32_t index,
                                                       const VertexLightBuffer& lightBuffer,
                                                       OutputVertex* outputVertices,
                                                       const Shader& shader) {
    if (skipping && lightBuffer.skipFlags[index] != 0) return;
    if (lightBuffer.doneFlags[index] != 0) return;
    lightBuffer.doneFlags[index] = 1;
    shader.shadeInto(lightBuffer.lightValues[index], colourSlot(outputVertices, index));
}

// The host's records are copied first: a done-flag store could otherwise alias them and force
// them to be reloaded for every entry.
template <typename Shader, bool skipping>
__attribute__((noinline)) void colourOneAtATime(const MaterialCoefficients& coefficients,
                                                const VertexLightBuffer& hostBuffer,
                                                const VertexIndexList& hostList,
                                                OutputVertex* outputVertices) {
    static_assert(kShadesOne<Shader>, "the shader shades one vertex at a time");
    const Shader shader(coefficients);
    const VertexLightBuffer lightBuffer = hostBuffer;
    const VertexIndexList indexList = hostList;
    for (uint32_t k = 0; k < indexList.count; ++k)
        colourEntry<Shader, skipping>(indexList.indices[k], lightBuffer, outputVertices, shader);
    Shader::finish();
}

}  // namespace matlight

#endif
