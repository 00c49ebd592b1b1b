// The shader, the per-vertex arithmetic, as portable scalar code: the reference every vector
// shader is checked against, step by step.
#ifndef MATLIGHT_ARCH_GENERIC_SHADER_SCALAR_H
#define MATLIGHT_ARCH_GENERIC_SHADER_SCALAR_H

#include <matlight/matlight.h>

#include <string.h>

#include "arch/generic/lane_arithmetic.h"

namespace matlight {

// The eight bytes stored at bytes 16-23 of an OutputVertex.
struct VertexColours {
    PackedColour litColour;
    PackedColour highlightColour;
};

// Per lane, with the step names every shader tags its instructions with:
//   lit       = clampToByte(saturate(wrap(v * mul) + add))                        scale, ambient
//   highlight = (widen(clampToByte(wrap(saturate(v - threshold) << 4))) * material) >> 8
//               excess, shift, clamp, widen, tint, down; both packed into eight bytes: pack
inline VertexColours shadeVertex(LaneVector light, const MaterialCoefficients& c) {
    using namespace lanes;
    PackedColour lit = 0;
    PackedColour highlight = 0;
    for (int i = 0; i < 4; ++i) {
        const int16_t v = light.lane[i];
        // Lit chain: scaled light plus the ambient term.
        int16_t p = multiplyLow(v, c.mulVector.lane[i]);  // scale
        p = saturate(p + c.addVector.lane[i]);            // ambient
        // Highlight chain: the light's excess over the threshold, as a byte, times the material.
        int16_t d = saturate(v - c.thresholdVector.lane[i]);  // excess
        d = shiftLeft(d, 4);                                  // shift
        const uint8_t b = clampToByte(d);                     // clamp
        int16_t w = static_cast<int16_t>(b);                  // widen
        w = multiplyLow(w, c.materialVector.lane[i]);         // tint
        w = shiftRightLogical(w, 8);                          // down
        // pack
        lit |= static_cast<PackedColour>(clampToByte(p)) << (8 * i);
        highlight |= static_cast<PackedColour>(static_cast<uint8_t>(w)) << (8 * i);
    }
    return {lit, highlight};
}

// shadeVertex in the shape the traversals take.
struct ScalarShader {
    explicit ScalarShader(const MaterialCoefficients& c) : coefficients(c) {}
    void shadeInto(const LaneVector& light, unsigned char* slot) const {
        const VertexColours colours = shadeVertex(light, coefficients);
        memcpy(slot, &colours, sizeof colours);
    }
    static void finish() {}
    const MaterialCoefficients& coefficients;
};

}  // namespace matlight

#endif
