// Integer sine and cosine. The demo's geometry and light values must come out bit for bit the
// same on every target, so nothing here goes near the C library's floating-point functions.
#ifndef MATLIGHT_DEMO_FIXED_TRIG_H
#define MATLIGHT_DEMO_FIXED_TRIG_H

#include <cstdint>

namespace demo {

// 1.0 in the Q14 fixed point used for unit vectors and trigonometry.
constexpr int32_t kOne = 1 << 14;

// A full turn is 65536 angle units.
constexpr uint32_t kFullTurn = 65536;

// sin of `angle` (65536 units per turn) in Q14, within a few units of the true value.
int32_t fixedSin(uint32_t angle);

inline int32_t fixedCos(uint32_t angle) { return fixedSin(angle + kFullTurn / 4); }

// Product of two Q14 values, rounded toward minus infinity.
inline int32_t mulQ14(int32_t a, int32_t b) {
    return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> 14);
}

}  // namespace demo

#endif
