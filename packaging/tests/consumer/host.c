/* Links against the installed library and colours two vertices: one at unit light, and one
 * already marked done, which must keep its colours. Exits 0 when both come out as they should. */
#include <matlight/matlight.h>

#include <stdio.h>

int main(void) {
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

    if (out[0].litColour != 0xFFFFFFFFu || out[0].highlightColour != 0xFE000000u || done[0] != 1 ||
        out[1].litColour != 0x11111111u || out[1].highlightColour != 0x22222222u || done[1] != 2) {
        fprintf(stderr, "unexpected result: %08lx %08lx done %ld, %08lx %08lx done %ld\n",
                (unsigned long)out[0].litColour, (unsigned long)out[0].highlightColour,
                (long)done[0], (unsigned long)out[1].litColour,
                (unsigned long)out[1].highlightColour, (long)done[1]);
        return 1;
    }
    return 0;
}
