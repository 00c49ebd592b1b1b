#include "arch/generic/shader_c.h"

#include "arch/generic/lane_arithmetic.h"

namespace matlight {

VertexColours shadeVertex(LaneVector light, const MaterialCoefficients& c) {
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

}  // namespace matlight
