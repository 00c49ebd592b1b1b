// Turning one call's single-precision material, light filter and ambient level into the four
// lane vectors of the per-vertex kernel.
#ifndef MATLIGHT_COEFFICIENTS_H
#define MATLIGHT_COEFFICIENTS_H

#include <matlight/matlight.h>

namespace matlight {

// The two fixed-point scales: colour channels (255 is full) and light values (16 is unit).
enum QuantiseScale : int { kColourScale = 255, kLightScale = 16 };

// x * k + 1/2 in double precision, truncated toward zero, reduced to its low 16 bits; 0 when the
// truncated value does not fit 32 signed bits or x is not finite.
// Exact only while a FloatingPointGuard is in force (double precision, round to nearest).
int16_t quantise(float x, QuantiseScale k);

// The last step of quantise, after the unit's truncation toward zero (truncateToLanes in fpu.h):
// the truncated value's low 16 bits, or 0 where it does not fit 32 signed bits. The x86 units
// deliver not-a-number, infinities and overflow as INT64_MIN, which does not fit either; aarch64
// saturates overflow, which does not fit, and gives 0 for not-a-number.
inline int16_t laneOfTruncated(int64_t truncated) {
    const int32_t low = static_cast<int32_t>(truncated);
    const bool fits32 = static_cast<int32_t>(truncated >> 32) == (low >> 31);
    return fits32 ? static_cast<int16_t>(low) : int16_t{0};
}

// Exact only while a FloatingPointGuard is in force.
MaterialCoefficients prepareCoefficients(const LightFilter& filter, const AmbientLevel& ambient,
                                         const MaterialColour& material);

}  // namespace matlight

#endif
