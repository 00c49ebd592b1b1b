// The shader in WebAssembly SIMD128, one vertex per register. As in the SSE2 and NEON
// shaders, both chains of one vertex run side by side: the lit chain in lanes 0-3, the highlight
// chain in lanes 4-7, each on its own copy of the light, with coefficients chosen so that each
// step is the identity on the chain it does not belong to.
//
// lit = clamp(sat(wrap(v * mul) + add)),
// highlight = (widen(clamp(wrap(sat(v - threshold) << 4))) * material) >> 8,
// per lane; each instruction is tagged with the step names of the scalar reference. The lane
// operations that match: i16x8.sub_sat_s and add_sat_s saturate, i16x8.mul keeps the low 16 bits
// (shifting left by 4 is multiplying by 16, wrapped), i8x16.narrow_i16x8_u clamps a signed lane to
// an unsigned byte, i16x8.extend_low_i8x16_u widens with zeros, i16x8.shr_u shifts logically.
//   subtract   0 | threshold      (v - 0 saturates to v)
//   multiply   mul | 16
//   add        add | 0
//   clamp to a byte and widen     (the lit lanes are clamped here instead of at the end)
//   multiply   256 | material     (a byte times 256 fits the lane, and comes back when shifted)
//   shift right by 8, and narrow  (bytes 0-3 the lit colour, 4-7 the highlight colour)
// The threshold vector is (16, 16, 16, 0) for every material: a constant of the shader's.
#ifndef MATLIGHT_ARCH_WASM_SHADER_SIMD128_H
#define MATLIGHT_ARCH_WASM_SHADER_SIMD128_H

#include <wasm_simd128.h>

#include <matlight/matlight.h>

namespace matlight {

// A lane vector's eight bytes in the low half of a register, zeros above.
inline v128_t loadLanes(const LaneVector& vector) { return wasm_v128_load64_zero(&vector); }

// The low halves of two registers side by side.
inline v128_t lowHalves(v128_t low, v128_t high) { return wasm_i64x2_shuffle(low, high, 0, 2); }

struct Simd128Shader {
    explicit Simd128Shader(const MaterialCoefficients& c)
        : subtrahend(wasm_i16x8_make(0, 0, 0, 0, 16, 16, 16, 0)),
          multiplier(lowHalves(loadLanes(c.mulVector), wasm_i16x8_splat(16))),
          addend(loadLanes(c.addVector)),
          byteScale(lowHalves(wasm_i16x8_splat(256), loadLanes(c.materialVector))) {}

    inline __attribute__((always_inline)) void shadeInto(const LaneVector& lightValues,
                                                         unsigned char* slot) const {
        v128_t lanes = wasm_v128_load64_splat(&lightValues);
        lanes = wasm_i16x8_sub_sat(lanes, subtrahend);  // excess
        lanes = wasm_i16x8_mul(lanes, multiplier);      // scale | shift
        lanes = wasm_i16x8_add_sat(lanes, addend);      // ambient
        lanes = wasm_u16x8_extend_low_u8x16(wasm_u8x16_narrow_i16x8(lanes, lanes));  // clamp, widen
        lanes = wasm_i16x8_mul(lanes, byteScale);                                    // tint
        lanes = wasm_u16x8_shr(lanes, 8);                                            // down
        wasm_v128_store64_lane(slot, wasm_u8x16_narrow_i16x8(lanes, lanes), 0);      // pack
    }

    static void finish() {}

    v128_t subtrahend, multiplier, addend, byteScale;
};

}  // namespace matlight

#endif
