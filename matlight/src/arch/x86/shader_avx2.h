// The shader in AVX2 (x86-64-v3) for four vertices at once: each 128-bit half of a
// register holds two vertices as the SSE2 pair shader holds them (the first's four lanes in lanes
// 0-3 of the half, the second's in lanes 4-7), and every step, packing included, works on the two
// halves apart, so that one instruction serves four vertices.
//
// lit = clamp(sat(wrap(v * mul) + add)),
// highlight = (widen(clamp(wrap(sat(v - threshold) << 4))) * material) >> 8, per lane; each
// instruction is tagged with the step names of the scalar reference (the clamp to a byte is done
// within the 16-bit lanes, so it needs no widening).
//
//   lit        light x mul, + add                  (wrapped product, saturated sum)
//   highlight  light - threshold, x 16, clamped to 0-255 in its 16-bit lanes, x material, >> 8
//   pack       per half: lit colours clamped to bytes in bytes 0-7, highlights in bytes 8-15
//   reorder    per half: the first vertex's lit and highlight in bytes 0-7, the second's in 8-15
//
// A pair, and a single vertex in the lists that are not fresh, take the SSE2 shaders' code.
#ifndef MATLIGHT_ARCH_X86_SHADER_AVX2_H
#define MATLIGHT_ARCH_X86_SHADER_AVX2_H

#include <immintrin.h>

#include <matlight/matlight.h>

#include "arch/x86/shader_sse2.h"
#include "arch/x86/shader_sse2_pair.h"
#include "colour_kernel.h"

namespace matlight {

// The threshold vector is (16, 16, 16, 0) for every material: a constant of the shader's.
struct Avx2Shader {
    explicit Avx2Shader(const MaterialCoefficients& c)
        : multiplier(everyVertex(c.mulVector)),
          addend(everyVertex(c.addVector)),
          threshold(_mm256_setr_epi16(16, 16, 16, 0, 16, 16, 16, 0, 16, 16, 16, 0, 16, 16, 16, 0)),
          material(everyVertex(c.materialVector)),
          byteMax(_mm256_set1_epi16(255)),
          zero(_mm256_setzero_si256()),
          single(c) {}

    // Eight vertices in a row of the host's arrays: lights[0..7] and the eight slots 32 bytes
    // apart from firstSlot.
    inline __attribute__((always_inline)) void shadeEightInRowInto(const LaneVector* lights,
                                                                   unsigned char* firstSlot) const {
        shadeFourInRowInto(lights, firstSlot);
        shadeFourInRowInto(lights + 4, firstSlot + 4 * kOutputRecordBytes);
    }

    // Four vertices in a row of the host's arrays: lights[0..3] and the four slots 32 bytes
    // apart from firstSlot.
    inline __attribute__((always_inline)) void shadeFourInRowInto(const LaneVector* lights,
                                                                  unsigned char* firstSlot) const {
        const __m256i bytes = shade(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(lights)));
        storeTwoVertices(_mm256_castsi256_si128(bytes), firstSlot, firstSlot + kOutputRecordBytes);
        storeTwoVertices(_mm256_extracti128_si256(bytes, 1), firstSlot + 2 * kOutputRecordBytes,
                         firstSlot + 3 * kOutputRecordBytes);
    }

    // Two distinct vertices: the first's bytes go to firstSlot, the second's to secondSlot.
    inline __attribute__((always_inline)) void shadePairInto(const LaneVector& firstLight,
                                                             const LaneVector& secondLight,
                                                             unsigned char* firstSlot,
                                                             unsigned char* secondSlot) const {
        storeTwoVertices(shadeHalf(loadTwoLights(firstLight, secondLight)), firstSlot, secondSlot);
    }

    // One vertex, as the one-vertex SSE2 shader does it.
    inline __attribute__((always_inline)) void shadeInto(const LaneVector& light,
                                                         unsigned char* slot) const {
        single.shadeInto(light, slot);
    }

    static void finish() {}

    inline __attribute__((always_inline)) __m256i shade(__m256i lights) const {
        // Each light is read from the host's array once: left to itself the compiler loads it a
        // second time for the second chain instead of copying the register.
        __asm__("" : "+x"(lights));
        __m256i lit = _mm256_mullo_epi16(lights, multiplier);                      // scale
        lit = _mm256_adds_epi16(lit, addend);                                      // ambient
        __m256i highlight = _mm256_subs_epi16(lights, threshold);                  // excess
        highlight = _mm256_slli_epi16(highlight, 4);                               // shift
        highlight = _mm256_min_epi16(_mm256_max_epi16(highlight, zero), byteMax);  // clamp, widen
        highlight = _mm256_mullo_epi16(highlight, material);                       // tint
        highlight = _mm256_srli_epi16(highlight, 8);                               // down
        // Per half, dwords: lit 1st, lit 2nd, highlight 1st, highlight 2nd -> lit 1st, highlight
        // 1st, lit 2nd, highlight 2nd.
        const __m256i bytes = _mm256_packus_epi16(lit, highlight);  // pack
        return _mm256_shuffle_epi32(bytes, _MM_SHUFFLE(3, 1, 2, 0));
    }

    // The SSE2 pair shader's steps on one half: two vertices, with the low halves of the
    // coefficients.
    inline __attribute__((always_inline)) __m128i shadeHalf(__m128i lights) const {
        return shadeTwoVertices(lights, {low(multiplier), low(addend), low(threshold),
                                         low(material), low(byteMax), low(zero)});
    }

    static __m128i low(__m256i lanes) { return _mm256_castsi256_si128(lanes); }

    static __m256i everyVertex(const LaneVector& v) {
        return _mm256_broadcastq_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v)));
    }

    __m256i multiplier, addend, threshold, material, byteMax, zero;
    Sse2Shader single;
};

}  // namespace matlight

#endif
