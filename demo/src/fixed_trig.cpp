#include "fixed_trig.h"

namespace demo {

int32_t fixedSin(uint32_t angle) {
    angle &= kFullTurn - 1;
    const uint32_t quadrant = angle >> 14;
    int64_t z = angle & (kOne - 1);  // position within the quarter turn, Q14
    if (quadrant & 1) z = kOne - z;

    // Fifth-order odd polynomial through sin(0) = 0 and sin(pi/2) = 1 with slope pi/2 at 0 and
    // zero slope at pi/2: z * (a - z^2 * (b - z^2 * c)), where z is the fraction of a quarter turn.
    constexpr int64_t a = 25736;  // pi/2
    constexpr int64_t b = 10512;  // pi - 5/2
    constexpr int64_t c = 1160;   // pi/2 - 3/2
    const int64_t z2 = (z * z) >> 14;
    const int64_t inner = b - ((z2 * c) >> 14);
    const int64_t value = (z * (a - ((z2 * inner) >> 14))) >> 14;
    return static_cast<int32_t>(quadrant >= 2 ? -value : value);
}

}  // namespace demo
