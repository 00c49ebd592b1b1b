// Turning one call's single-precision material, light filter and ambient level into the four
// lane vectors of the shaders.
#ifndef MATLIGHT_COEFFICIENTS_H
#define MATLIGHT_COEFFICIENTS_H

#include <matlight/matlight.h>

namespace matlight {

// The two fixed-point scales: colour channels (255 is full) and light values (16 is unit).
enum QuantiseScale : int { kColourScale = 255, kLightScale = 16 };

// Every value is quantised: x * k + 1/2 in double precision, truncated toward zero, reduced to its
// low 16 bits; 0 when the truncated value does not fit 32 signed bits or x is not finite.
// Exact only while a FloatingPointGuard is in force (double precision, round to nearest).
MaterialCoefficients prepareCoefficients(const LightFilter& filter, const AmbientLevel& ambient,
                                         const MaterialColour& material);

}  // namespace matlight

#endif
