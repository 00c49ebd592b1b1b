// 32-bit x86: fistp under the round-toward-zero mode, set once for the whole batch. A plain cast
// would switch the mode twice for every value, and the switch stalls the x87 unit.
#include "lane_truncation.h"

namespace matlight {

void truncateToLanes(const double* values, int16_t* lanes, int count) {
    uint16_t callersControl;
    __asm__ __volatile__("fnstcw %0" : "=m"(callersControl) : : "memory");
    const uint16_t towardZero = callersControl | 0x0C00;
    __asm__ __volatile__("fldcw %0" : : "m"(towardZero) : "memory");
    for (int i = 0; i < count; ++i) {
        // Not-a-number, infinities and values beyond 64 bits store INT64_MIN.
        int64_t truncated;
        __asm__ __volatile__("fistpll %0" : "=m"(truncated) : "t"(values[i]) : "st");
        lanes[i] = laneOfTruncated(truncated);
    }
    __asm__ __volatile__("fldcw %0" : : "m"(callersControl) : "memory");
}

}  // namespace matlight
