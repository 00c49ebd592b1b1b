// The shader in SSE2 for two vertices at once: the first vertex's four lanes in lanes
// 0-3 of each register, the second's in lanes 4-7, so that every step serves two vertices.
//
// lit = clamp(sat(wrap(v * mul) + add)),
// highlight = (widen(clamp(wrap(sat(v - threshold) << 4))) * material) >> 8, per lane; each
// instruction is tagged with the step names of the scalar reference (the clamp to a byte is done
// within the 16-bit lanes, so it needs no widening).
//
//   lit        light x mul, + add                  (wrapped product, saturated sum)
//   highlight  light - threshold, x 16, clamped to 0-255 in its 16-bit lanes, x material, >> 8
//   pack       lit colours clamped to bytes in bytes 0-7, highlights in bytes 8-15
//   reorder    lit and highlight of the first vertex in bytes 0-7, of the second in 8-15
#ifndef MATLIGHT_ARCH_X86_SHADER_SSE2_PAIR_H
#define MATLIGHT_ARCH_X86_SHADER_SSE2_PAIR_H

#include <emmintrin.h>

#include <matlight/matlight.h>

#include "arch/x86/shader_sse2.h"

namespace matlight {

// The coefficient registers of two vertices side by side, as shadeTwoVertices takes them; the AVX2
// shader passes the low halves of its own.
struct Sse2PairCoefficients {
    __m128i multiplier, addend, threshold, material, byteMax, zero;
};

// The steps on two vertices in one register. Each light is read from the host's array once: left
// to itself the compiler loads it a second time for the second chain instead of copying the
// register.
inline __attribute__((always_inline)) __m128i shadeTwoVertices(__m128i lights,
                                                               const Sse2PairCoefficients& c) {
    __asm__("" : "+x"(lights));
    __m128i lit = _mm_mullo_epi16(lights, c.multiplier);                     // scale
    lit = _mm_adds_epi16(lit, c.addend);                                     // ambient
    __m128i highlight = _mm_subs_epi16(lights, c.threshold);                 // excess
    highlight = _mm_slli_epi16(highlight, 4);                                // shift
    highlight = _mm_min_epi16(_mm_max_epi16(highlight, c.zero), c.byteMax);  // clamp, widen
    highlight = _mm_mullo_epi16(highlight, c.material);                      // tint
    highlight = _mm_srli_epi16(highlight, 8);                                // down
    // Dwords: lit 1st, lit 2nd, highlight 1st, highlight 2nd -> lit 1st, highlight 1st, ...
    const __m128i bytes = _mm_packus_epi16(lit, highlight);  // pack
    return _mm_shuffle_epi32(bytes, _MM_SHUFFLE(3, 1, 2, 0));
}

// Two vertices' lights, the first's in the low half.
inline __attribute__((always_inline)) __m128i loadTwoLights(const LaneVector& firstLight,
                                                            const LaneVector& secondLight) {
    const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&firstLight));
    return _mm_castpd_si128(
        _mm_loadh_pd(_mm_castsi128_pd(first), reinterpret_cast<const double*>(&secondLight)));
}

// The first vertex's eight bytes (the low half) to one slot, the second's to the other.
inline __attribute__((always_inline)) void storeTwoVertices(__m128i bytes, unsigned char* firstSlot,
                                                            unsigned char* secondSlot) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(firstSlot), bytes);
    _mm_storeh_pd(reinterpret_cast<double*>(secondSlot), _mm_castsi128_pd(bytes));
}

// The threshold vector is (16, 16, 16, 0) for every material: a constant of the shader's.
struct Sse2PairShader {
    explicit Sse2PairShader(const MaterialCoefficients& c)
        : multiplier(both(c.mulVector)),
          addend(both(c.addVector)),
          threshold(_mm_set_epi16(0, 16, 16, 16, 0, 16, 16, 16)),
          material(both(c.materialVector)),
          byteMax(_mm_set1_epi16(255)),
          zero(_mm_setzero_si128()),
          single(c) {}

    // Two distinct vertices: the first's bytes go to firstSlot, the second's to secondSlot.
    inline __attribute__((always_inline)) void shadePairInto(const LaneVector& firstLight,
                                                             const LaneVector& secondLight,
                                                             unsigned char* firstSlot,
                                                             unsigned char* secondSlot) const {
        storeTwoVertices(shade(loadTwoLights(firstLight, secondLight)), firstSlot, secondSlot);
    }

    // Four vertices in a row of the host's arrays: lights[0..3] and the four slots 32 bytes
    // apart from firstSlot.
    inline __attribute__((always_inline)) void shadeFourInRowInto(const LaneVector* lights,
                                                                  unsigned char* firstSlot) const {
        const __m128i* const pairs = reinterpret_cast<const __m128i*>(lights);
        const __m128i low = shade(_mm_loadu_si128(pairs));
        const __m128i high = shade(_mm_loadu_si128(pairs + 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(firstSlot), low);
        _mm_storeh_pd(reinterpret_cast<double*>(firstSlot + 32), _mm_castsi128_pd(low));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(firstSlot + 64), high);
        _mm_storeh_pd(reinterpret_cast<double*>(firstSlot + 96), _mm_castsi128_pd(high));
    }

    // One vertex, as the one-vertex shader does it.
    inline __attribute__((always_inline)) void shadeInto(const LaneVector& light,
                                                         unsigned char* slot) const {
        single.shadeInto(light, slot);
    }

    static void finish() {}

    inline __attribute__((always_inline)) __m128i shade(__m128i lights) const {
        return shadeTwoVertices(lights, {multiplier, addend, threshold, material, byteMax, zero});
    }

    static __m128i both(const LaneVector& v) {
        const __m128i lanes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v));
        return _mm_unpacklo_epi64(lanes, lanes);
    }

    __m128i multiplier, addend, threshold, material, byteMax, zero;
    Sse2Shader single;
};

}  // namespace matlight

#endif
