#include "shading_alone.h"

#include <benchmark/benchmark.h>

#include "shader_traits.h"

#include "shipped_kernel.h"

namespace matlight::bench {
namespace {

// The lane operations take the same time whatever the coefficients; hidden from the compiler all
// the same, so that it cannot fold them away.
MaterialCoefficients opaqueCoefficients() {
    MaterialCoefficients coefficients{};
    benchmark::DoNotOptimize(coefficients);
    return coefficients;
}

// After each pass: the slots may be read, so that no store to them is dropped as overwritten.
inline void keepStores(unsigned char* slots) { __asm__ __volatile__("" : : "r"(slots) : "memory"); }

// Every whole group of four listed entries, one pass each: pass(shader, lights, four, slots)
// shades them into fixed slots, which stay in one cache line or, for rows, four records' worth.
template <typename Shader, size_t slotBytes, typename Pass>
inline __attribute__((always_inline)) void shadeInPasses(const VertexLightBuffer* lightBuffer,
                                                         const VertexIndexList* indexList,
                                                         Pass pass) {
    const Shader shader(opaqueCoefficients());
    const LaneVector* const lights = lightBuffer->lightValues;
    const uint16_t* const indices = indexList->indices;
    const uint32_t passes = indexList->count / 4;
    alignas(64) unsigned char slots[slotBytes];
    for (uint32_t p = 0; p < passes; ++p) {
        pass(shader, lights, indices + 4 * p, slots);
        keepStores(slots);
    }
    Shader::finish();
}

template <typename Shader>
void MATLIGHT_CALL oneAtATime(const VertexLightBuffer* lightBuffer, const LightFilter*,
                              const AmbientLevel*, const MaterialColour*,
                              const VertexIndexList* indexList, OutputVertex*, int32_t) {
    shadeInPasses<Shader, 4 * 8>(lightBuffer, indexList,
                                 [](const Shader& shader, const LaneVector* lights,
                                    const uint16_t* four, unsigned char* slots) {
                                     shader.shadeInto(lights[four[0]], slots);
                                     shader.shadeInto(lights[four[1]], slots + 8);
                                     shader.shadeInto(lights[four[2]], slots + 16);
                                     shader.shadeInto(lights[four[3]], slots + 24);
                                 });
}

template <typename Shader>
void MATLIGHT_CALL inPairs(const VertexLightBuffer* lightBuffer, const LightFilter*,
                           const AmbientLevel*, const MaterialColour*,
                           const VertexIndexList* indexList, OutputVertex*, int32_t) {
    shadeInPasses<Shader, 4 * 8>(
        lightBuffer, indexList,
        [](const Shader& shader, const LaneVector* lights, const uint16_t* four,
           unsigned char* slots) {
            shader.shadePairInto(lights[four[0]], lights[four[1]], slots, slots + 8);
            shader.shadePairInto(lights[four[2]], lights[four[3]], slots + 16, slots + 24);
        });
}

// Four records' colour slots, 32 bytes apart as in the host's array.
template <typename Shader>
void MATLIGHT_CALL fourInRow(const VertexLightBuffer* lightBuffer, const LightFilter*,
                             const AmbientLevel*, const MaterialColour*,
                             const VertexIndexList* indexList, OutputVertex*, int32_t) {
    shadeInPasses<Shader, 4 * 32>(
        lightBuffer, indexList,
        [](const Shader& shader, const LaneVector* lights, const uint16_t* four,
           unsigned char* slots) { shader.shadeFourInRowInto(lights + four[0], slots); });
}

template <typename Shader>
std::vector<ShadingAlone> variantsOf() {
    std::vector<ShadingAlone> variants = {{"shading:one", oneAtATime<Shader>}};
    if constexpr (kShadesPairs<Shader>) variants.push_back({"shading:pairs", inPairs<Shader>});
    if constexpr (kShadesFourInRow<Shader>) variants.push_back({"shading:rows", fourInRow<Shader>});
    return variants;
}

}  // namespace

std::vector<ShadingAlone> shadingAloneVariants() { return variantsOf<ShippedShader>(); }

}  // namespace matlight::bench
