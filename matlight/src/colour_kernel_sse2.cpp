// The per-vertex kernel in SSE2 (x86_64): the same lane operations as the MMX kernel, in the low
// half of a register, without touching the MMX state. (Shading two vertices per register was
// measured too and gained nothing over unrolling: the traversal is bound by its memory traffic.)
#include <emmintrin.h>

#include "colour_kernels.h"

namespace matlight {
namespace {

inline __m128i loadEight(const void* bytes) { return _mm_loadl_epi64(static_cast<const __m128i*>(bytes)); }

struct Sse2Coefficients {
    explicit Sse2Coefficients(const MaterialCoefficients& c)
        : addVector(loadEight(&c.addVector)), mulVector(loadEight(&c.mulVector)),
          materialVector(loadEight(&c.materialVector)), thresholdVector(loadEight(&c.thresholdVector)),
          zero(_mm_setzero_si128()) {}
    __m128i addVector, mulVector, materialVector, thresholdVector, zero;
};

// Light lanes in; lit lanes and highlight lanes out, unpacked.
struct ShadedLanes {
    __m128i lit;
    __m128i highlight;
};

inline __attribute__((always_inline)) ShadedLanes shadeLanes(__m128i light, const Sse2Coefficients& c) {
    __m128i lit = _mm_mullo_epi16(light, c.mulVector);
    __m128i excess = _mm_subs_epi16(light, c.thresholdVector);
    excess = _mm_slli_epi16(excess, 4);
    const __m128i excessBytes = _mm_packus_epi16(excess, excess);
    lit = _mm_adds_epi16(lit, c.addVector);
    __m128i highlight = _mm_unpacklo_epi8(excessBytes, c.zero);
    highlight = _mm_mullo_epi16(highlight, c.materialVector);
    highlight = _mm_srli_epi16(highlight, 8);
    return {lit, highlight};
}

inline void storeOne(OutputVertex* outputVertices, uint32_t index, const ShadedLanes& s) {
    // Lanes 0-3 lit, 4-7 highlight, packed to the eight output bytes in that order.
    const __m128i both = _mm_unpacklo_epi64(s.lit, s.highlight);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(colourSlot(outputVertices, index)), _mm_packus_epi16(both, both));
}

inline void shadeOne(const VertexLightBuffer& lightBuffer, OutputVertex* outputVertices, uint32_t index,
                     const Sse2Coefficients& c) {
    storeOne(outputVertices, index, shadeLanes(loadEight(&lightBuffer.lightValues[index]), c));
}

// Marks the entry's vertex done and says whether it is to be coloured now.
template <bool honourSkipFlags>
inline __attribute__((always_inline)) bool takeEntry(uint32_t index, const VertexLightBuffer& lightBuffer) {
    if (honourSkipFlags && lightBuffer.skipFlags[index] != 0) return false;
    if (lightBuffer.doneFlags[index] != 0) return false;
    lightBuffer.doneFlags[index] = 1;
    return true;
}

template <bool honourSkipFlags>
void colourStraightforward(const MaterialCoefficients& coefficients, const VertexLightBuffer& hostBuffer,
                           const VertexIndexList& hostList, OutputVertex* outputVertices) {
    const Sse2Coefficients c(coefficients);
    // Copies: a done-flag store could otherwise alias the host's records and force reloads.
    const VertexLightBuffer lightBuffer = hostBuffer;
    const VertexIndexList indexList = hostList;
    for (uint32_t k = 0; k < indexList.count; ++k) {
        const uint32_t index = indexList.indices[k];
        if (takeEntry<honourSkipFlags>(index, lightBuffer)) shadeOne(lightBuffer, outputVertices, index, c);
    }
}

// Four entries per pass, one vertex per register, in list order.
template <bool honourSkipFlags>
void colourUnrolled(const MaterialCoefficients& coefficients, const VertexLightBuffer& hostBuffer,
                    const VertexIndexList& indexList, OutputVertex* outputVertices) {
    const Sse2Coefficients c(coefficients);
    const VertexLightBuffer lightBuffer = hostBuffer;
    const uint16_t* entry = indexList.indices;
    const uint16_t* const end = entry + indexList.count;
    for (; end - entry >= 4; entry += 4) {
        for (int i = 0; i < 4; ++i)
            if (takeEntry<honourSkipFlags>(entry[i], lightBuffer)) shadeOne(lightBuffer, outputVertices, entry[i], c);
    }
    for (; entry != end; ++entry)
        if (takeEntry<honourSkipFlags>(*entry, lightBuffer)) shadeOne(lightBuffer, outputVertices, *entry, c);
}

}  // namespace

const ColourKernel sse2UnrolledKernel = {"sse2Unrolled", colourUnrolled<false>, colourUnrolled<true>};
const ColourKernel sse2Kernel = {"sse2", colourStraightforward<false>, colourStraightforward<true>};

}  // namespace matlight
