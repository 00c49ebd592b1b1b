// The last step of quantising: a double truncated toward zero to an integer, reduced to a lane.
// One implementation per floating-point unit, each independent of the rounding mode in force.
#ifndef MATLIGHT_LANE_TRUNCATION_H
#define MATLIGHT_LANE_TRUNCATION_H

#include <stdint.h>

namespace matlight {

// The low 16 bits of each value truncated toward zero, or 0 where the truncated value does not
// fit 32 signed bits or the value is not finite. Taking several values at once lets the x87
// form switch its rounding mode once for all of them.
void truncateToLanes(const double* values, int16_t* lanes, int count);

// A truncated value as both units deliver it (not-a-number and overflow give INT64_MIN), reduced
// to a lane.
inline int16_t laneOfTruncated(int64_t truncated) {
    const int32_t low = static_cast<int32_t>(truncated);
    const bool fits32 = static_cast<int32_t>(truncated >> 32) == (low >> 31);
    return fits32 ? static_cast<int16_t>(low) : int16_t{0};
}

}  // namespace matlight

#endif
