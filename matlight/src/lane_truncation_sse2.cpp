// x86_64: cvttsd2si truncates whatever the rounding mode.
#include "lane_truncation.h"

#include <emmintrin.h>

namespace matlight {

void truncateToLanes(const double* values, int16_t* lanes, int count) {
    // Not-a-number, infinities and values beyond 64 bits give INT64_MIN.
    for (int i = 0; i < count; ++i)
        lanes[i] = laneOfTruncated(_mm_cvttsd_si64(_mm_set_sd(values[i])));
}

}  // namespace matlight
