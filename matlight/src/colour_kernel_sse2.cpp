// The per-vertex kernel in SSE2 (x86_64): the same lane operations as the MMX kernel, in the low
// half of a register, without touching the MMX state. (Shading two vertices per register was
// measured too and gained nothing over unrolling.)
#include <emmintrin.h>

#include "colour_traversal.h"

namespace matlight {
namespace {

inline __m128i loadEight(const void* bytes) { return _mm_loadl_epi64(static_cast<const __m128i*>(bytes)); }

struct Sse2Shader {
    explicit Sse2Shader(const MaterialCoefficients& c)
        : addVector(loadEight(&c.addVector)), mulVector(loadEight(&c.mulVector)),
          materialVector(loadEight(&c.materialVector)), thresholdVector(loadEight(&c.thresholdVector)),
          zero(_mm_setzero_si128()) {}

    // Bytes 0-3 the lit colour, 4-7 the highlight colour.
    inline __attribute__((always_inline)) void shadeInto(const LaneVector& lightValues, unsigned char* slot) const {
        const __m128i light = loadEight(&lightValues);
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
        _mm_storel_epi64(reinterpret_cast<__m128i*>(slot), _mm_packus_epi16(both, both));
    }

    void finish() const {}

    __m128i addVector, mulVector, materialVector, thresholdVector, zero;
};

}  // namespace

const ColourKernel sse2Kernel = {"sse2", colourOneAtATime<Sse2Shader, false>, colourOneAtATime<Sse2Shader, true>};
const ColourKernel sse2UnrolledKernel = {"sse2Unrolled", colourFourAtATime<Sse2Shader, false>,
                                         colourFourAtATime<Sse2Shader, true>};

}  // namespace matlight
