// Four list entries per pass, in list order, so that the loop's own bookkeeping is paid once for
// four vertices; a done flag set by one entry is seen by the next, as one entry at a time.
#ifndef MATLIGHT_TRAVERSALS_COLOUR_FOUR_AT_A_TIME_H
#define MATLIGHT_TRAVERSALS_COLOUR_FOUR_AT_A_TIME_H

#include "colour_kernel.h"
#include "shader_traits.h"
#include "traversals/scaled_entries.h"

namespace matlight {

template <typename Shader, bool skipping>
__attribute__((noinline)) void colourFourAtATime(const MaterialCoefficients& coefficients,
                                                 const VertexLightBuffer& hostBuffer,
                                                 const VertexIndexList& indexList,
                                                 OutputVertex* outputVertices) {
    static_assert(kShadesOne<Shader>, "the shader shades one vertex at a time");
    const Shader shader(coefficients);
    colourFourAtATimeWith<Shader, skipping>(shader, hostBuffer, indexList, outputVertices);
    Shader::finish();
}

}  // namespace matlight

#endif
