// The shader, the per-vertex arithmetic, in SSE2 (every x86_64 processor; i386 with -msse2),
// without touching the MMX state.
#ifndef MATLIGHT_ARCH_X86_SHADER_SSE2_H
#define MATLIGHT_ARCH_X86_SHADER_SSE2_H

#include <emmintrin.h>

#include <matlight/matlight.h>

namespace matlight {

inline __m128i loadEight(const void* bytes) {
    return _mm_loadl_epi64(static_cast<const __m128i*>(bytes));
}

// lit = clamp(sat(wrap(v * mul) + add)),
// highlight = (widen(clamp(wrap(sat(v - threshold) << 4))) * material) >> 8,
// per lane, one vertex per register; instructions are tagged with the reference's step names.
//
// Both chains run side by side in one register: the lit chain in lanes 0-3, the highlight chain
// in lanes 4-7, each on its own copy of the light. Every step is one instruction over all eight
// lanes, with coefficients chosen so that each step is the identity on the chain it does not
// belong to:
//   subtract   0 | threshold      (v - 0 saturates to v)
//   multiply   mul | 16           (shifting left by 4 is multiplying by 16, wrapped)
//   add        add | 0
//   clamp to a byte and widen     (the lit lanes are clamped here instead of at the end)
//   multiply   256 | material     (a byte times 256 fits the lane, and comes back when shifted)
//   shift right by 8, and pack    (bytes 0-3 the lit colour, 4-7 the highlight colour)
// The threshold vector is (16, 16, 16, 0) for every material: a constant of the shader's.
struct Sse2Shader {
    explicit Sse2Shader(const MaterialCoefficients& c)
        : subtrahend(_mm_set_epi16(0, 16, 16, 16, 0, 0, 0, 0)),
          multiplier(_mm_unpacklo_epi64(loadEight(&c.mulVector), _mm_set1_epi16(16))),
          addend(loadEight(&c.addVector)),
          byteScale(_mm_unpacklo_epi64(_mm_set1_epi16(256), loadEight(&c.materialVector))),
          zero(_mm_setzero_si128()) {}

    inline __attribute__((always_inline)) void shadeInto(const LaneVector& lightValues,
                                                         unsigned char* slot) const {
        const __m128i light = loadEight(&lightValues);
        __m128i lanes = _mm_unpacklo_epi64(light, light);
        lanes = _mm_subs_epi16(lanes, subtrahend);                        // excess
        lanes = _mm_mullo_epi16(lanes, multiplier);                       // scale | shift
        lanes = _mm_adds_epi16(lanes, addend);                            // ambient
        lanes = _mm_unpacklo_epi8(_mm_packus_epi16(lanes, lanes), zero);  // clamp, widen
        lanes = _mm_mullo_epi16(lanes, byteScale);                        // tint
        lanes = _mm_srli_epi16(lanes, 8);                                 // down
        _mm_storel_epi64(reinterpret_cast<__m128i*>(slot), _mm_packus_epi16(lanes, lanes));  // pack
    }

    static void finish() {}

    __m128i subtrahend, multiplier, addend, byteScale, zero;
};

}  // namespace matlight

#endif
