// The per-vertex kernel in MMX: all four components of a vertex in the lanes of one 64-bit
// register, with the coefficient vectors and a zero vector held in registers for the whole list.
#include <mmintrin.h>

#include "colour_kernels.h"

namespace matlight {
namespace {

inline __m64 loadLanes(const LaneVector& vector) { return *reinterpret_cast<const __m64*>(&vector); }

// A vertex's light is read from the host's array exactly once; left to itself the compiler would
// load it a second time for the second chain instead of copying the register.
inline __m64 loadLightOnce(const LaneVector& light) {
    __m64 lanes;
    __asm__("movq %1, %0" : "=y"(lanes) : "m"(light));
    return lanes;
}

struct MmxCoefficients {
    explicit MmxCoefficients(const MaterialCoefficients& c)
        : addVector(loadLanes(c.addVector)), mulVector(loadLanes(c.mulVector)),
          materialVector(loadLanes(c.materialVector)), thresholdVector(loadLanes(c.thresholdVector)),
          zero(_mm_setzero_si64()) {}
    __m64 addVector, mulVector, materialVector, thresholdVector, zero;
};

// Bytes 0-3 the lit colour, 4-7 the highlight colour.
inline __attribute__((always_inline)) __m64 shade(__m64 light, const MmxCoefficients& c) {
    __m64 lit = _mm_mullo_pi16(light, c.mulVector);
    __m64 excess = _mm_subs_pi16(light, c.thresholdVector);
    excess = _mm_slli_pi16(excess, 4);
    const __m64 excessBytes = _mm_packs_pu16(excess, excess);
    lit = _mm_adds_pi16(lit, c.addVector);
    __m64 highlight = _mm_unpacklo_pi8(excessBytes, c.zero);
    highlight = _mm_mullo_pi16(highlight, c.materialVector);
    highlight = _mm_srli_pi16(highlight, 8);
    return _mm_packs_pu16(lit, highlight);
}

// One list entry: colour the vertex unless it is skipped or done.
template <bool honourSkipFlags>
inline __attribute__((always_inline)) void colourEntry(uint32_t index, const VertexLightBuffer& lightBuffer,
                                                       OutputVertex* outputVertices, const MmxCoefficients& c) {
    if (honourSkipFlags && lightBuffer.skipFlags[index] != 0) return;
    if (lightBuffer.doneFlags[index] != 0) return;
    lightBuffer.doneFlags[index] = 1;
    *reinterpret_cast<__m64*>(colourSlot(outputVertices, index)) = shade(loadLightOnce(lightBuffer.lightValues[index]), c);
}

// One entry at a time. The host's records are copied first: a done-flag store could otherwise
// alias them and force them to be reloaded for every entry.
template <bool honourSkipFlags>
void colourStraightforward(const MaterialCoefficients& coefficients, const VertexLightBuffer& hostBuffer,
                           const VertexIndexList& hostList, OutputVertex* outputVertices) {
    const MmxCoefficients c(coefficients);
    const VertexLightBuffer lightBuffer = hostBuffer;
    const VertexIndexList indexList = hostList;
    for (uint32_t k = 0; k < indexList.count; ++k)
        colourEntry<honourSkipFlags>(indexList.indices[k], lightBuffer, outputVertices, c);
    // The MMX registers alias the x87 stack: leave it empty for the host's floating point.
    _mm_empty();
}

// Four entries per pass, in list order, so that the loop's own bookkeeping is paid once for
// four vertices; a done flag set by one entry is seen by the next, as in the plain loop.
template <bool honourSkipFlags>
void colourUnrolled(const MaterialCoefficients& coefficients, const VertexLightBuffer& hostBuffer,
                    const VertexIndexList& indexList, OutputVertex* outputVertices) {
    const MmxCoefficients c(coefficients);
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
    _mm_empty();
}

}  // namespace

const ColourKernel mmxKernel = {"mmx", colourStraightforward<false>, colourStraightforward<true>};
const ColourKernel mmxUnrolledKernel = {"mmxUnrolled", colourUnrolled<false>, colourUnrolled<true>};

}  // namespace matlight
