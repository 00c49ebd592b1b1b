// The per-vertex kernel as portable scalar code, and the colour channel accessors.
#ifndef MATLIGHT_SHADE_SCALAR_H
#define MATLIGHT_SHADE_SCALAR_H

#include <matlight/matlight.h>

namespace matlight {

// The eight bytes stored at bytes 16-23 of an OutputVertex.
struct VertexColours {
    PackedColour litColour;
    PackedColour highlightColour;
};

VertexColours shadeVertex(LaneVector light, const MaterialCoefficients& coefficients);

inline int32_t blue(const PackedColour* colour) { return static_cast<int32_t>(*colour & 0xFF); }
inline int32_t green(const PackedColour* colour) {
    return static_cast<int32_t>((*colour >> 8) & 0xFF);
}
inline int32_t red(const PackedColour* colour) {
    return static_cast<int32_t>((*colour >> 16) & 0xFF);
}
inline int32_t alpha(const PackedColour* colour) { return static_cast<int32_t>(*colour >> 24); }

}  // namespace matlight

#endif
