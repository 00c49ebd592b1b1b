// The per-vertex kernel in MMX: all four components of a vertex in the lanes of one 64-bit
// register, with the coefficient vectors and a zero vector held in registers for the whole list.
#include <mmintrin.h>

#include "colour_kernels.h"

namespace matlight {
namespace {

inline __m64 loadLanes(const LaneVector& vector) {
    return *reinterpret_cast<const __m64*>(&vector);
}

template <bool honourSkipFlags>
void colourVertices(const MaterialCoefficients& coefficients, const VertexLightBuffer& lightBuffer,
                    const VertexIndexList& indexList, OutputVertex* outputVertices) {
    const __m64 addVector = loadLanes(coefficients.addVector);
    const __m64 mulVector = loadLanes(coefficients.mulVector);
    const __m64 materialVector = loadLanes(coefficients.materialVector);
    const __m64 thresholdVector = loadLanes(coefficients.thresholdVector);
    const __m64 zero = _mm_setzero_si64();

    const LaneVector* const lightValues = lightBuffer.lightValues;
    int32_t* const doneFlags = lightBuffer.doneFlags;
    const uint16_t* const indices = indexList.indices;
    const uint32_t count = indexList.count;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t index = indices[k];
        if (honourSkipFlags && lightBuffer.skipFlags[index] != 0) continue;
        if (doneFlags[index] != 0) continue;
        doneFlags[index] = 1;

        const __m64 light = loadLanes(lightValues[index]);
        __m64 lit = _mm_mullo_pi16(light, mulVector);
        __m64 excess = _mm_subs_pi16(light, thresholdVector);
        excess = _mm_slli_pi16(excess, 4);
        const __m64 excessBytes = _mm_packs_pu16(excess, excess);
        lit = _mm_adds_pi16(lit, addVector);
        __m64 highlight = _mm_unpacklo_pi8(excessBytes, zero);
        highlight = _mm_mullo_pi16(highlight, materialVector);
        highlight = _mm_srli_pi16(highlight, 8);
        *reinterpret_cast<__m64*>(colourSlot(outputVertices, index)) = _mm_packs_pu16(lit, highlight);
    }
    // The MMX registers alias the x87 stack: leave it empty for the host's floating point.
    _mm_empty();
}

}  // namespace

const ColourKernel mmxKernel = {"mmx", colourVertices<false>, colourVertices<true>};

}  // namespace matlight
