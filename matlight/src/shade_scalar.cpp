#include "shade_scalar.h"

#include "lane_arithmetic.h"

namespace matlight {

VertexColours shadeVertex(LaneVector light, const MaterialCoefficients& c) {
    using namespace lanes;
    PackedColour lit = 0;
    PackedColour highlight = 0;
    for (int i = 0; i < 4; ++i) {
        const int16_t v = light.lane[i];
        // Lit chain: scaled light plus the ambient term.
        int16_t p = multiplyLow(v, c.mulVector.lane[i]);
        p = saturate(p + c.addVector.lane[i]);
        // Highlight chain: the light's excess over the threshold, as a byte, times the material.
        int16_t d = saturate(v - c.thresholdVector.lane[i]);
        d = shiftLeft(d, 4);
        const uint8_t b = clampToByte(d);
        int16_t w = multiplyLow(static_cast<int16_t>(b), c.materialVector.lane[i]);
        w = shiftRightLogical(w, 8);

        lit |= static_cast<PackedColour>(clampToByte(p)) << (8 * i);
        highlight |= static_cast<PackedColour>(static_cast<uint8_t>(w)) << (8 * i);
    }
    return {lit, highlight};
}

}  // namespace matlight
