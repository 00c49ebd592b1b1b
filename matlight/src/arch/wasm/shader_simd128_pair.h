// The shader in WebAssembly SIMD128 for two vertices at once, as the SSE2 pair shader
// does it: the first vertex's four lanes in lanes 0-3 of each register, the second's in lanes
// 4-7, so that every step serves two vertices.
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
#ifndef MATLIGHT_ARCH_WASM_SHADER_SIMD128_PAIR_H
#define MATLIGHT_ARCH_WASM_SHADER_SIMD128_PAIR_H

#include <wasm_simd128.h>

#include <matlight/matlight.h>

#include "arch/wasm/shader_simd128.h"

namespace matlight {

// The threshold vector is (16, 16, 16, 0) for every material: a constant of the shader's.
struct Simd128PairShader {
    explicit Simd128PairShader(const MaterialCoefficients& c)
        : multiplier(wasm_v128_load64_splat(&c.mulVector)),
          addend(wasm_v128_load64_splat(&c.addVector)),
          threshold(wasm_i16x8_make(16, 16, 16, 0, 16, 16, 16, 0)),
          material(wasm_v128_load64_splat(&c.materialVector)),
          byteMax(wasm_i16x8_splat(255)),
          zero(wasm_i16x8_splat(0)),
          single(c) {}

    // Two distinct vertices: the first's bytes go to firstSlot, the second's to secondSlot.
    inline __attribute__((always_inline)) void shadePairInto(const LaneVector& firstLight,
                                                             const LaneVector& secondLight,
                                                             unsigned char* firstSlot,
                                                             unsigned char* secondSlot) const {
        const v128_t lights = wasm_v128_load64_lane(&secondLight, loadLanes(firstLight), 1);
        const v128_t bytes = shade(lights);
        wasm_v128_store64_lane(firstSlot, bytes, 0);
        wasm_v128_store64_lane(secondSlot, bytes, 1);
    }

    // Four vertices in a row of the host's arrays: lights[0..3] and the four slots 32 bytes
    // apart from firstSlot.
    inline __attribute__((always_inline)) void shadeFourInRowInto(const LaneVector* lights,
                                                                  unsigned char* firstSlot) const {
        const v128_t low = shade(wasm_v128_load(lights));
        const v128_t high = shade(wasm_v128_load(lights + 2));
        wasm_v128_store64_lane(firstSlot, low, 0);
        wasm_v128_store64_lane(firstSlot + 32, low, 1);
        wasm_v128_store64_lane(firstSlot + 64, high, 0);
        wasm_v128_store64_lane(firstSlot + 96, high, 1);
    }

    // One vertex, as the one-vertex shader does it.
    inline __attribute__((always_inline)) void shadeInto(const LaneVector& light,
                                                         unsigned char* slot) const {
        single.shadeInto(light, slot);
    }

    static void finish() {}

    inline __attribute__((always_inline)) v128_t shade(v128_t lights) const {
        v128_t lit = wasm_i16x8_mul(lights, multiplier);                       // scale
        lit = wasm_i16x8_add_sat(lit, addend);                                 // ambient
        v128_t highlight = wasm_i16x8_sub_sat(lights, threshold);              // excess
        highlight = wasm_i16x8_shl(highlight, 4);                              // shift
        highlight = wasm_i16x8_min(wasm_i16x8_max(highlight, zero), byteMax);  // clamp, widen
        highlight = wasm_i16x8_mul(highlight, material);                       // tint
        highlight = wasm_u16x8_shr(highlight, 8);                              // down
        // Words: lit 1st, lit 2nd, highlight 1st, highlight 2nd -> lit 1st, highlight 1st, ...
        const v128_t bytes = wasm_u8x16_narrow_i16x8(lit, highlight);  // pack
        return wasm_i32x4_shuffle(bytes, bytes, 0, 2, 1, 3);           // reorder
    }

    v128_t multiplier, addend, threshold, material, byteMax, zero;
    Simd128Shader single;
};

}  // namespace matlight

#endif
