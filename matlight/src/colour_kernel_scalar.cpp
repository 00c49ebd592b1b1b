#include <string.h>

#include "colour_kernels.h"
#include "shade_scalar.h"

namespace matlight {
namespace {

template <bool honourSkipFlags>
void colourVertices(const MaterialCoefficients& coefficients, const VertexLightBuffer& lightBuffer,
                    const VertexIndexList& indexList, OutputVertex* outputVertices) {
    int32_t* const doneFlags = lightBuffer.doneFlags;
    const uint16_t* const indices = indexList.indices;
    const uint32_t count = indexList.count;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t index = indices[k];
        if (honourSkipFlags && lightBuffer.skipFlags[index] != 0) continue;
        if (doneFlags[index] != 0) continue;
        doneFlags[index] = 1;
        const VertexColours colours = shadeVertex(lightBuffer.lightValues[index], coefficients);
        memcpy(colourSlot(outputVertices, index), &colours, sizeof colours);
    }
}

}  // namespace

const ColourKernel scalarKernel = {"scalar", colourVertices<false>, colourVertices<true>};

}  // namespace matlight
