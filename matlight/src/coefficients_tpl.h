// The coefficient set-up, written once for every floating-point unit: each fpu/fpu_<unit>.cpp
// defines roundToSingle and truncateToLaneVectors (fpu.h) and then includes this file.
#include "coefficients.h"
#include "fpu.h"

namespace matlight {
namespace {

// Step one of quantising: the product of a float and 255 or 16 is exact in double; only the
// added half rounds.
double scaledPlusHalf(float x, QuantiseScale k) {
    return static_cast<double>(x) * static_cast<double>(k) + 0.5;
}

}  // namespace

MaterialCoefficients prepareCoefficients(const LightFilter& filter, const AmbientLevel& ambient,
                                         const MaterialColour& material) {
    // The twelve lanes of addVector, mulVector and materialVector before truncation, quantised
    // together. addVector's alpha lane has no ambient and no offset: it quantises 0.
    double scaled[3][4];
    for (int i = 0; i < 3; ++i) {
        const double scale = static_cast<double>(filter.scale[i]);
        const double colour = static_cast<double>(material.component[i]);
        const double lit = static_cast<double>(ambient.component[i]) * scale +
                           static_cast<double>(filter.offset[i]);
        scaled[0][i] = scaledPlusHalf(roundToSingle(lit * colour), kColourScale);
        scaled[1][i] = scaledPlusHalf(roundToSingle(colour * scale), kLightScale);
    }
    scaled[0][3] = scaledPlusHalf(0.0f, kColourScale);
    // Alpha: the light is scaled by the filter alone.
    scaled[1][3] = scaledPlusHalf(filter.scale[3], kLightScale);
    for (int i = 0; i < 4; ++i) scaled[2][i] = scaledPlusHalf(material.component[i], kColourScale);

    MaterialCoefficients c;
    LaneVector* const vectors[3] = {&c.addVector, &c.mulVector, &c.materialVector};
    truncateToLaneVectors(&scaled[0][0], vectors, 3);
    // The same for every material: the vector shaders take it as a constant of their own.
    c.thresholdVector = LaneVector{{16, 16, 16, 0}};
    return c;
}

}  // namespace matlight
