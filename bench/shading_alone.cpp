#include "shading_alone.h"

#include <benchmark/benchmark.h>

#include "native_shader.h"

namespace matlight::bench {

void MATLIGHT_CALL shadingAlone(const VertexLightBuffer* lightBuffer, const LightFilter*,
                                const AmbientLevel*, const MaterialColour*,
                                const VertexIndexList* indexList, OutputVertex*, int32_t) {
    // The lane operations take the same time whatever the coefficients; hidden from the compiler
    // all the same, so that it cannot fold them away.
    MaterialCoefficients coefficients{};
    benchmark::DoNotOptimize(coefficients);
    const NativeShader shader(coefficients);
    const LaneVector* const lights = lightBuffer->lightValues;
    const uint16_t* const indices = indexList->indices;
    const uint32_t count = indexList->count;
    // Eight slots in turn, so that the compiler cannot drop all but the last store; all in one
    // cache line.
    alignas(64) unsigned char scratch[8][8];
    for (uint32_t k = 0; k < count; ++k) shader.shadeInto(lights[indices[k]], scratch[k & 7]);
    shader.finish();
    benchmark::DoNotOptimize(scratch);
}

}  // namespace matlight::bench
