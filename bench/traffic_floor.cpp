#include "traffic_floor.h"

#include <cstring>

namespace matlight::bench {
namespace {

template <bool honourSkipFlags>
void moveTheBytes(const VertexLightBuffer* lightBuffer, const VertexIndexList* indexList, OutputVertex* out) {
    const LaneVector* const lights = lightBuffer->lightValues;
    int32_t* const done = lightBuffer->doneFlags;
    const uint16_t* const indices = indexList->indices;
    const uint32_t count = indexList->count;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t index = indices[k];
        if (honourSkipFlags && lightBuffer->skipFlags[index] != 0) continue;
        if (done[index] != 0) continue;
        done[index] = 1;
        std::memcpy(reinterpret_cast<unsigned char*>(out + index) + 16, &lights[index], 8);
    }
}

}  // namespace

void MATLIGHT_CALL trafficFloor(const VertexLightBuffer* b, const LightFilter*, const AmbientLevel*,
                                const MaterialColour*, const VertexIndexList* l, OutputVertex* o, int32_t) {
    moveTheBytes<false>(b, l, o);
}

void MATLIGHT_CALL trafficFloorPerVertex(const VertexLightBuffer* b, const LightFilter*, const AmbientLevel*,
                                         const MaterialColour*, const VertexIndexList* l, OutputVertex* o, int32_t) {
    moveTheBytes<true>(b, l, o);
}

}  // namespace matlight::bench
