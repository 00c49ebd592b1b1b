#include "coefficients.h"

namespace matlight {
namespace {

// A store to memory is what rounds an x87 register to single precision; a plain cast may be
// kept in the wider register by the compiler.
float roundToSingle(double value) {
    volatile float stored = static_cast<float>(value);
    return stored;
}

}  // namespace

int16_t quantise(float x, QuantiseScale k) {
    // The product of a float and 255 or 16 is exact in double; only the added half rounds.
    const double v = static_cast<double>(x) * static_cast<double>(k) + 0.5;
    // Written so that a NaN fails the test too.
    if (!(v > -2147483649.0 && v < 2147483648.0)) return 0;
    // The conversion truncates toward zero whatever rounding mode is in force.
    const int32_t truncated = static_cast<int32_t>(v);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(truncated)));
}

MaterialCoefficients prepareCoefficients(const LightFilter& filter, const AmbientLevel& ambient,
                                         const MaterialColour& material) {
    MaterialCoefficients c{};
    for (int i = 0; i < 3; ++i) {
        const double scale = filter.scale[i];
        const double colour = material.component[i];
        const double lit = static_cast<double>(ambient.component[i]) * scale + filter.offset[i];
        const float ambientTerm = roundToSingle(lit * colour);
        const float lightTerm = roundToSingle(colour * scale);
        c.addVector.lane[i] = quantise(ambientTerm, colourScale);
        c.mulVector.lane[i] = quantise(lightTerm, lightScale);
        c.thresholdVector.lane[i] = 16;
    }
    // Alpha: no ambient, no offset, and the light is scaled by the filter alone.
    c.addVector.lane[3] = 0;
    c.mulVector.lane[3] = quantise(filter.scale[3], lightScale);
    c.thresholdVector.lane[3] = 0;
    for (int i = 0; i < 4; ++i) c.materialVector.lane[i] = quantise(material.component[i], colourScale);
    return c;
}

}  // namespace matlight
