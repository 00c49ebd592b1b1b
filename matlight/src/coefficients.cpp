#include "coefficients.h"

#include "fpu.h"

#include <string.h>

namespace matlight {
namespace {

// A store to memory is what rounds an x87 register to single precision; a plain cast may be
// kept in the wider register by the compiler.
float roundToSingle(double value) {
    volatile float stored = static_cast<float>(value);
    return stored;
}

// Step one of quantising: the product of a float and 255 or 16 is exact in double; only the
// added half rounds.
double scaledPlusHalf(float x, QuantiseScale k) {
    return static_cast<double>(x) * static_cast<double>(k) + 0.5;
}

}  // namespace

int16_t quantise(float x, QuantiseScale k) {
    const double v = scaledPlusHalf(x, k);
    int16_t lane;
    truncateToLanes(&v, &lane, 1);
    return lane;
}

MaterialCoefficients prepareCoefficients(const LightFilter& filter, const AmbientLevel& ambient,
                                         const MaterialColour& material) {
    // The twelve lanes of addVector, mulVector and materialVector before truncation, quantised
    // together. addVector's alpha lane has no ambient and no offset: it quantises 0.
    double scaled[3][4];
    for (int i = 0; i < 3; ++i) {
        const double scale = filter.scale[i];
        const double colour = material.component[i];
        const double lit = static_cast<double>(ambient.component[i]) * scale + filter.offset[i];
        scaled[0][i] = scaledPlusHalf(roundToSingle(lit * colour), kColourScale);
        scaled[1][i] = scaledPlusHalf(roundToSingle(colour * scale), kLightScale);
    }
    scaled[0][3] = scaledPlusHalf(0.0f, kColourScale);
    // Alpha: the light is scaled by the filter alone.
    scaled[1][3] = scaledPlusHalf(filter.scale[3], kLightScale);
    for (int i = 0; i < 4; ++i) scaled[2][i] = scaledPlusHalf(material.component[i], kColourScale);

    int16_t lanes[3][4];
    truncateToLanes(&scaled[0][0], &lanes[0][0], 12);
    MaterialCoefficients c;
    memcpy(c.addVector.lane, lanes[0], sizeof c.addVector);
    memcpy(c.mulVector.lane, lanes[1], sizeof c.mulVector);
    memcpy(c.materialVector.lane, lanes[2], sizeof c.materialVector);
    c.thresholdVector = LaneVector{{16, 16, 16, 0}};
    return c;
}

}  // namespace matlight
