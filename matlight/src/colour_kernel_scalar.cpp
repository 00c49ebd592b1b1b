/*
 * Adapts shadeVertex to the shader interface that colourOneAtATime expects, once ignoring the skip
 * flags and once honouring them.
 */
#include <string.h>

#include "colour_traversal.h"
#include "shade_scalar.h"

namespace matlight {
namespace {

struct ScalarShader {
    explicit ScalarShader(const MaterialCoefficients& c) : coefficients(c) {}
    void shadeInto(const LaneVector& light, unsigned char* slot) const {
        const VertexColours colours = shadeVertex(light, coefficients);
        memcpy(slot, &colours, sizeof colours);
    }
    void finish() const {}
    // Held by reference, not copied: the coefficients must outlive the shader, which lasts for one
    // traversal call.
    const MaterialCoefficients& coefficients;
};

}  // namespace

const ColourKernel scalarKernel = {"scalar", colourOneAtATime<ScalarShader, false>,
                                   colourOneAtATime<ScalarShader, true>};

}  // namespace matlight
