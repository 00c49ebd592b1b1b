// The host's own test: matlight, taken into its build, colours a fresh vertex and leaves a done
// one alone.
#include <gtest/gtest.h>
#include <matlight/matlight.h>

TEST(Host, ColoursAFreshVertexAndLeavesADoneOneAlone) {
    const LaneVector light[2] = {{{16, 16, 16, 16}}, {{16, 16, 16, 16}}};
    // Vertex 1 is marked with 2 rather than 1, so the last check can tell a flag left alone from
    // one written again.
    int32_t done[2] = {0, 2};
    const int32_t skip[2] = {0, 0};
    const VertexLightBuffer buffer = {light, done, skip};
    const LightFilter filter = {{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
    const AmbientLevel ambient = {{0.0f, 0.0f, 0.0f}};
    const MaterialColour material = {{1.0f, 1.0f, 1.0f, 1.0f}};
    // Vertex 0 is listed twice; its second entry comes when the flag is already set.
    const uint16_t indices[3] = {0, 1, 0};
    const VertexIndexList list = {indices, 3};
    // Vertex 1 starts with recognisable colours, so any write to it shows.
    OutputVertex out[2] = {{{0}, 0, 0, {0}}, {{0}, 0x11111111u, 0x22222222u, {0}}};

    mmxApplyMaterial_(&buffer, &filter, &ambient, &material, &list, out, 0);

    EXPECT_EQ(out[0].litColour, 0xFFFFFFFFu);
    EXPECT_EQ(out[0].highlightColour, 0xFE000000u);
    EXPECT_EQ(done[0], 1);
    EXPECT_EQ(out[1].litColour, 0x11111111u);
    EXPECT_EQ(out[1].highlightColour, 0x22222222u);
    EXPECT_EQ(done[1], 2);
}
