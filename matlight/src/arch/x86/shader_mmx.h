// The shader in MMX: all four components of a vertex in the lanes of one 64-bit
// register, with the coefficient vectors and a zero vector held in registers for the whole list.
#ifndef MATLIGHT_ARCH_X86_SHADER_MMX_H
#define MATLIGHT_ARCH_X86_SHADER_MMX_H

#include <mmintrin.h>

#include <matlight/matlight.h>

namespace matlight {

inline __m64 loadLanes(const LaneVector& vector) {
    return *reinterpret_cast<const __m64*>(&vector);
}

// A vertex's light is read from the host's array exactly once; left to itself the compiler would
// load it a second time for the second chain instead of copying the register.
inline __m64 loadLightOnce(const LaneVector& light) {
    __m64 lanes;
    __asm__("movq %1, %0" : "=y"(lanes) : "m"(light));
    return lanes;
}

// lit = clamp(sat(wrap(v * mul) + add)),
// highlight = (widen(clamp(wrap(sat(v - threshold) << 4))) * material) >> 8,
// per lane; each instruction is tagged with the step names of the scalar reference.
// The threshold vector is (16, 16, 16, 0) for every material: a constant of the shader's rather
// than a load of the coefficients just stored.
struct MmxShader {
    explicit MmxShader(const MaterialCoefficients& c)
        : addVector(loadLanes(c.addVector)),
          mulVector(loadLanes(c.mulVector)),
          materialVector(loadLanes(c.materialVector)),
          thresholdVector(_mm_set_pi16(0, 16, 16, 16)),
          zero(_mm_setzero_si64()) {}

    // Bytes 0-3 the lit colour, 4-7 the highlight colour.
    inline __attribute__((always_inline)) void shadeInto(const LaneVector& lightValues,
                                                         unsigned char* slot) const {
        const __m64 light = loadLightOnce(lightValues);
        __m64 lit = _mm_mullo_pi16(light, mulVector);                      // scale
        __m64 excess = _mm_subs_pi16(light, thresholdVector);              // excess
        excess = _mm_slli_pi16(excess, 4);                                 // shift
        const __m64 excessBytes = _mm_packs_pu16(excess, excess);          // clamp
        lit = _mm_adds_pi16(lit, addVector);                               // ambient
        __m64 highlight = _mm_unpacklo_pi8(excessBytes, zero);             // widen
        highlight = _mm_mullo_pi16(highlight, materialVector);             // tint
        highlight = _mm_srli_pi16(highlight, 8);                           // down
        *reinterpret_cast<__m64*>(slot) = _mm_packs_pu16(lit, highlight);  // pack
    }

    // The MMX registers alias the x87 stack: leave it empty for the host's floating point.
    static void finish() { _mm_empty(); }

    __m64 addVector, mulVector, materialVector, thresholdVector, zero;
};

}  // namespace matlight

#endif
