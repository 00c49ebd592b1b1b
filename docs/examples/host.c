/* A complete host: four vertices, the neutral material, one call, and what the call wrote. */
#include <matlight/matlight.h>
#include <stdio.h>

int main(void) {
    LaneVector lights[4] = {{{0, 0, 0, 0}}, {{8, 8, 8, 8}}, {{0, 0, 0, 0}}, {{16, 16, 16, 16}}};
    int32_t done[4] = {0, 0, 1, 0}; /* vertex 2 is coloured already */
    int32_t skip[4] = {0, 1, 0, 0}; /* read by mmxApplyMaterialPerVertex_ only */
    uint16_t indices[4] = {3, 1, 3, 2};
    OutputVertex out[4] = {0};
    VertexLightBuffer buffer = {lights, done, skip};
    LightFilter filter = {{1, 1, 1, 1}, {0, 0, 0}}; /* scale 0-3, offset 0-2 */
    AmbientLevel ambient = {{0, 0, 0}};
    MaterialColour material = {{1, 1, 1, 1}}; /* blue, green, red, alpha */
    VertexIndexList list = {indices, 4};
    mmxApplyMaterial_(&buffer, &filter, &ambient, &material, &list, out, 0);
    for (int v = 0; v < 4; ++v)
        printf("vertex %d: done %d, lit %08X, highlight %08X\n", v, (int)done[v],
               (unsigned)out[v].litColour, (unsigned)out[v].highlightColour);
    return 0;
}
