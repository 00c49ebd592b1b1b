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

// Bytes 0-3 the lit colour, 4-7 the highlight colour.
inline __attribute__((always_inline)) __m128i shade(__m128i light, const Sse2Coefficients& c) {
    __m128i lit = _mm_mullo_epi16(light, c.mulVector);
    __m128i excess = _mm_subs_epi16(light, c.thresholdVector);
    excess = _mm_slli_epi16(excess, 4);
    const __m128i excessBytes = _mm_packus_epi16(excess, excess);
    lit = _mm_adds_epi16(lit, c.addVector);
    __m128i highlight = _mm_unpacklo_epi8(excessBytes, c.zero);
    highlight = _mm_mullo_epi16(highlight, c.materialVector);
    highlight = _mm_srli_epi16(highlight, 8);
    // Lanes 0-3 lit, 4-7 highlight, packed to the eight output bytes in that order.
    const __m128i both = _mm_unpacklo_epi64(lit, highlight);
    return _mm_packus_epi16(both, both);
}

// One list entry: colour the vertex unless it is skipped or done.
template <bool honourSkipFlags>
inline __attribute__((always_inline)) void colourEntry(uint32_t index, const VertexLightBuffer& lightBuffer,
                                                       OutputVertex* outputVertices, const Sse2Coefficients& c) {
    if (honourSkipFlags && lightBuffer.skipFlags[index] != 0) return;
    if (lightBuffer.doneFlags[index] != 0) return;
    lightBuffer.doneFlags[index] = 1;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(colourSlot(outputVertices, index)),
                     shade(loadEight(&lightBuffer.lightValues[index]), c));
}

// One entry at a time. The host's records are copied first: a done-flag store could otherwise
// alias them and force them to be reloaded for every entry.
template <bool honourSkipFlags>
void colourStraightforward(const MaterialCoefficients& coefficients, const VertexLightBuffer& hostBuffer,
                           const VertexIndexList& hostList, OutputVertex* outputVertices) {
    const Sse2Coefficients c(coefficients);
    const VertexLightBuffer lightBuffer = hostBuffer;
    const VertexIndexList indexList = hostList;
    for (uint32_t k = 0; k < indexList.count; ++k)
        colourEntry<honourSkipFlags>(indexList.indices[k], lightBuffer, outputVertices, c);
}

// Four entries per pass, in list order, so that the loop's own bookkeeping is paid once for four
// vertices; a done flag set by one entry is seen by the next, as in the plain loop.
template <bool honourSkipFlags>
void colourUnrolled(const MaterialCoefficients& coefficients, const VertexLightBuffer& hostBuffer,
                    const VertexIndexList& indexList, OutputVertex* outputVertices) {
    const Sse2Coefficients c(coefficients);
    const VertexLightBuffer lightBuffer = hostBuffer;
    const uint16_t* entry = indexList.indices;
    const uint16_t* const end = entry + indexList.count;
    for (; end - entry >= 4; entry += 4) {
        colourEntry<honourSkipFlags>(entry[0], lightBuffer, outputVertices, c);
        colourEntry<honourSkipFlags>(entry[1], lightBuffer, outputVertices, c);
        colourEntry<honourSkipFlags>(entry[2], lightBuffer, outputVertices, c);
        colourEntry<honourSkipFlags>(entry[3], lightBuffer, outputVertices, c);
    }
    for (; entry != end; ++entry) colourEntry<honourSkipFlags>(*entry, lightBuffer, outputVertices, c);
}

}  // namespace

const ColourKernel sse2Kernel = {"sse2", colourStraightforward<false>, colourStraightforward<true>};
const ColourKernel sse2UnrolledKernel = {"sse2Unrolled", colourUnrolled<false>, colourUnrolled<true>};

}  // namespace matlight
