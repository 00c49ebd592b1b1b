/* The host that the check of each Windows zip builds with README.txt's command lines: it colours
 * one vertex at unit light through the import library, leaves a done one alone, and prints
 * "matlight <version>: ok". Only <stdio.h>'s puts is taken from a C runtime. */
#include <matlight/matlight.h>

#include <stdio.h>

#if !defined(MATLIGHT_VERSION) || MATLIGHT_VERSION < 10000
#  error "matlight.h states no version of 1.0.0 or later"
#endif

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
        puts("matlight " MATLIGHT_VERSION_STRING ": unexpected colours or flags");
        return 1;
    }
    puts("matlight " MATLIGHT_VERSION_STRING ": ok");
    return 0;
}
