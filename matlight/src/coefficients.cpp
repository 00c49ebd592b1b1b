#include "coefficients.h"

#include <string.h>

namespace matlight {
namespace {

// A store to memory is what rounds an x87 register to single precision; a plain cast may be
// kept in the wider register by the compiler.
float roundToSingle(double value) {
    volatile float stored = static_cast<float>(value);
    return stored;
}

// The low 16 bits of v truncated toward zero, or 0 when v is not finite or its truncation does
// not fit 32 signed bits. Worked on the bits of the double, so that neither the rounding mode
// nor a switch of it (which stalls the x87 pipeline for dozens of cycles) plays a part.
int16_t truncateToLane(double v) {
    uint64_t bits;
    memcpy(&bits, &v, sizeof bits);
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    if (exponent < 0) return 0;    // |v| < 1, zeros and denormals included
    if (exponent > 31) return 0;   // |v| >= 2^32, infinities and NaNs included
    const uint64_t mantissa = (bits & 0xFFFFFFFFFFFFFull) | (1ull << 52);
    const uint64_t magnitude = mantissa >> (52 - exponent);
    const bool negative = (bits >> 63) != 0;
    // Beyond 32 signed bits; -2^31 alone fits.
    if (magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
    const uint32_t truncated = negative ? 0u - static_cast<uint32_t>(magnitude) : static_cast<uint32_t>(magnitude);
    return static_cast<int16_t>(static_cast<uint16_t>(truncated));
}

}  // namespace

int16_t quantise(float x, QuantiseScale k) {
    // The product of a float and 255 or 16 is exact in double; only the added half rounds.
    const double v = static_cast<double>(x) * static_cast<double>(k) + 0.5;
    return truncateToLane(v);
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
