// The host's program: its lighting step, then a vertex whose skip flag is set, left alone by the
// per-vertex routine. Prints "ok" and returns 0 where both hold.
#include <cstdio>

#include <matlight/matlight.h>

#include "host_lighting.h"

int main() {
    const LaneVector light[1] = {{{16, 16, 16, 16}}};
    int32_t done[1] = {0};
    const int32_t skip[1] = {1};
    const VertexLightBuffer buffer = {light, done, skip};
    const LightFilter filter = {{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
    const AmbientLevel ambient = {{0.0f, 0.0f, 0.0f}};
    const MaterialColour material = {{1.0f, 1.0f, 1.0f, 1.0f}};
    const uint16_t indices[1] = {0};
    const VertexIndexList list = {indices, 1};
    OutputVertex out[1] = {{{0}, 0x33333333u, 0x44444444u, {0}}};

    mmxApplyMaterialPerVertex_(&buffer, &filter, &ambient, &material, &list, out, 0);
    const bool skipped = out[0].litColour == 0x33333333u && done[0] == 0;
    if (hostColoursTwoVertices() != 0 || !skipped) {
        std::puts("matlight gave the host wrong colours");
        return 1;
    }
    std::puts("ok");
    return 0;
}
