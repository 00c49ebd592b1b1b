// The per-vertex kernel in SSE2 (x86_64): the same lane operations as the MMX kernel, in the low
// 64 bits of an XMM register, so that no MMX state is touched.
#include <emmintrin.h>

#include "colour_kernels.h"

namespace matlight {
namespace {

inline __m128i loadLanes(const void* eightBytes) {
    return _mm_loadl_epi64(static_cast<const __m128i*>(eightBytes));
}

template <bool honourSkipFlags>
void colourVertices(const MaterialCoefficients& coefficients, const VertexLightBuffer& lightBuffer,
                    const VertexIndexList& indexList, OutputVertex* outputVertices) {
    const __m128i addVector = loadLanes(&coefficients.addVector);
    const __m128i mulVector = loadLanes(&coefficients.mulVector);
    const __m128i materialVector = loadLanes(&coefficients.materialVector);
    const __m128i thresholdVector = loadLanes(&coefficients.thresholdVector);
    const __m128i zero = _mm_setzero_si128();

    const LaneVector* const lightValues = lightBuffer.lightValues;
    int32_t* const doneFlags = lightBuffer.doneFlags;
    const uint16_t* const indices = indexList.indices;
    const uint32_t count = indexList.count;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t index = indices[k];
        if (honourSkipFlags && lightBuffer.skipFlags[index] != 0) continue;
        if (doneFlags[index] != 0) continue;
        doneFlags[index] = 1;

        const __m128i light = loadLanes(&lightValues[index]);
        __m128i lit = _mm_mullo_epi16(light, mulVector);
        __m128i excess = _mm_subs_epi16(light, thresholdVector);
        excess = _mm_slli_epi16(excess, 4);
        const __m128i excessBytes = _mm_packus_epi16(excess, excess);
        lit = _mm_adds_epi16(lit, addVector);
        __m128i highlight = _mm_unpacklo_epi8(excessBytes, zero);
        highlight = _mm_mullo_epi16(highlight, materialVector);
        highlight = _mm_srli_epi16(highlight, 8);
        // Lanes 0-3 lit, 4-7 highlight, packed to the eight output bytes in that order.
        const __m128i both = _mm_unpacklo_epi64(lit, highlight);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(colourSlot(outputVertices, index)),
                         _mm_packus_epi16(both, both));
    }
}

}  // namespace

const ColourKernel sse2Kernel = {"sse2", colourVertices<false>, colourVertices<true>};

}  // namespace matlight
