// Lane arithmetic spelled out one 16-bit lane at a time, with the exact wrap-around and
// saturation of the corresponding MMX operations. The scalar kernel is written in these terms
// so that it reads step by step against the vector kernels.
#ifndef MATLIGHT_LANE_ARITHMETIC_H
#define MATLIGHT_LANE_ARITHMETIC_H

#include <stdint.h>

namespace matlight::lanes {

// Keeps the low 16 bits, read as two's complement (pmullw, psllw).
inline int16_t wrap(int32_t exact) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(exact)));
}

// Clamps to -32768..32767 (paddsw, psubsw).
inline int16_t saturate(int32_t exact) {
    if (exact < INT16_MIN) return INT16_MIN;
    if (exact > INT16_MAX) return INT16_MAX;
    return static_cast<int16_t>(exact);
}

// Signed lane to unsigned byte with saturation (packuswb).
inline uint8_t clampToByte(int16_t lane) {
    if (lane < 0) return 0;
    if (lane > 255) return 255;
    return static_cast<uint8_t>(lane);
}

// Low 16 bits of a 16-by-16-bit product (pmullw).
inline int16_t multiplyLow(int16_t a, int16_t b) {
    return wrap(static_cast<int32_t>(a) * static_cast<int32_t>(b));
}

// Shift left with zeros entering at the bottom; the top bits are lost (psllw).
inline int16_t shiftLeft(int16_t lane, unsigned bits) {
    return wrap(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(lane)) << bits));
}

// Shift right reading the lane as unsigned, zeros entering at the top (psrlw).
inline int16_t shiftRightLogical(int16_t lane, unsigned bits) {
    return static_cast<int16_t>(static_cast<uint16_t>(lane) >> bits);
}

}  // namespace matlight::lanes

#endif
