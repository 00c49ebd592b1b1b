// The per-vertex kernel as portable scalar code: the reference every vector shader is checked
// against, step by step. Also the colour channel accessors.
#ifndef MATLIGHT_ARCH_GENERIC_SHADER_C_H
#define MATLIGHT_ARCH_GENERIC_SHADER_C_H

#include <matlight/matlight.h>

#include <string.h>

namespace matlight {

// The eight bytes stored at bytes 16-23 of an OutputVertex.
struct VertexColours {
    PackedColour litColour;
    PackedColour highlightColour;
};

// Per lane, with the step names every shader tags its instructions with:
//   lit       = clampToByte(saturate(wrap(v * mul) + add))                        scale, ambient
//   highlight = (widen(clampToByte(wrap(saturate(v - threshold) << 4))) * material) >> 8
//               excess, shift, clamp, widen, tint, down; both packed into eight bytes: pack
VertexColours shadeVertex(LaneVector light, const MaterialCoefficients& coefficients);

inline int32_t blue(const PackedColour* colour) { return static_cast<int32_t>(*colour & 0xFF); }
inline int32_t green(const PackedColour* colour) {
    return static_cast<int32_t>((*colour >> 8) & 0xFF);
}
inline int32_t red(const PackedColour* colour) {
    return static_cast<int32_t>((*colour >> 16) & 0xFF);
}
inline int32_t alpha(const PackedColour* colour) { return static_cast<int32_t>(*colour >> 24); }

// shadeVertex in the shape the shared traversals take.
struct ScalarShader {
    explicit ScalarShader(const MaterialCoefficients& c) : coefficients(c) {}
    void shadeInto(const LaneVector& light, unsigned char* slot) const {
        const VertexColours colours = shadeVertex(light, coefficients);
        memcpy(slot, &colours, sizeof colours);
    }
    void finish() const {}
    const MaterialCoefficients& coefficients;
};

}  // namespace matlight

#endif
