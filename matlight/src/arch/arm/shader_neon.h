// The shader in NEON (aarch64). Like the SSE2 shader, both chains of one vertex run
// side by side in one 128-bit register: the lit chain in lanes 0-3, the highlight chain in lanes
// 4-7, each on its own copy of the light, with coefficients chosen so that each step is the
// identity on the chain it does not belong to.
#ifndef MATLIGHT_ARCH_ARM_SHADER_NEON_H
#define MATLIGHT_ARCH_ARM_SHADER_NEON_H

#include <arm_neon.h>

#include <matlight/matlight.h>

namespace matlight {

inline int16x4_t loadLanes(const LaneVector& vector) { return vld1_s16(vector.lane); }

// A vertex's light in both halves of a register, in one instruction (ld1r); left to itself the
// compiler loads the half and copies it across with a second one.
inline int16x8_t loadLightTwice(const LaneVector& light) {
    int16x8_t lanes;
    __asm__("ld1r {%0.2d}, %1" : "=w"(lanes) : "Q"(light));
    return lanes;
}

// lit = clamp(sat(wrap(v * mul) + add)),
// highlight = (widen(clamp(wrap(sat(v - threshold) << 4))) * material) >> 8,
// per lane; each instruction is tagged with the step names of the scalar reference. The lane
// operations that match: sqsub and sqadd saturate, mul keeps the low 16 bits (shifting left by
// 4 is multiplying by 16, wrapped), sqxtun clamps a signed lane to an unsigned byte, uxtl widens
// with zeros, and shrn shifts logically (ushr) and keeps the low byte, which after a shift by 8
// is the whole value.
//   subtract   0 | threshold      (v - 0 saturates to v)
//   multiply   mul | 16
//   add        add | 0
//   clamp to a byte and widen     (the lit lanes are clamped here instead of at the end)
//   multiply   256 | material     (a byte times 256 fits the lane, and comes back when shifted)
//   shift right by 8 to bytes     (bytes 0-3 the lit colour, 4-7 the highlight colour)
// The threshold vector is (16, 16, 16, 0) for every material: a constant of the shader's.
struct NeonShader {
    explicit NeonShader(const MaterialCoefficients& c)
        : subtrahend(vcombine_s16(vdup_n_s16(0), vcreate_s16(0x0000001000100010u))),
          multiplier(vcombine_s16(loadLanes(c.mulVector), vdup_n_s16(16))),
          addend(vcombine_s16(loadLanes(c.addVector), vdup_n_s16(0))),
          byteScale(vcombine_s16(vdup_n_s16(256), loadLanes(c.materialVector))) {}

    inline __attribute__((always_inline)) void shadeInto(const LaneVector& lightValues,
                                                         unsigned char* slot) const {
        int16x8_t lanes = loadLightTwice(lightValues);
        lanes = vqsubq_s16(lanes, subtrahend);                  // excess
        lanes = vmulq_s16(lanes, multiplier);                   // scale | shift
        lanes = vqaddq_s16(lanes, addend);                      // ambient
        const uint16x8_t bytes = vmovl_u8(vqmovun_s16(lanes));  // clamp, widen
        const uint16x8_t tinted = vmulq_u16(bytes, vreinterpretq_u16_s16(byteScale));  // tint
        vst1_u8(slot, vshrn_n_u16(tinted, 8));                                         // down, pack
    }

    static void finish() {}

    int16x8_t subtrahend, multiplier, addend, byteScale;
};

}  // namespace matlight

#endif
