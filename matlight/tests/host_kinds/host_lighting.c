/* The host's lighting step: a fresh vertex at unit light under a white material gets full
 * colour and its done flag; a done vertex keeps its colours. */
#include "host_lighting.h"

#include <matlight/matlight.h>

int hostColoursTwoVertices(void) {
    const LaneVector light[2] = {{{16, 16, 16, 16}}, {{16, 16, 16, 16}}};
    int32_t done[2] = {0, 2};
    const int32_t skip[2] = {0, 0};
    const VertexLightBuffer buffer = {light, done, skip};
    const LightFilter filter = {{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
    const AmbientLevel ambient = {{0.0f, 0.0f, 0.0f}};
    const MaterialColour material = {{1.0f, 1.0f, 1.0f, 1.0f}};
    const uint16_t indices[3] = {0, 1, 0};
    const VertexIndexList list = {indices, 3};
    OutputVertex out[2] = {{{0}, 0, 0, {0}}, {{0}, 0x11111111u, 0x22222222u, {0}}};

    mmxApplyMaterial_(&buffer, &filter, &ambient, &material, &list, out, 0);
    return out[0].litColour == 0xFFFFFFFFu && out[0].highlightColour == 0xFE000000u &&
                   done[0] == 1 && out[1].litColour == 0x11111111u &&
                   out[1].highlightColour == 0x22222222u && done[1] == 2
               ? 0
               : 1;
}
