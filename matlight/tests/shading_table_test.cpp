// Known colours for known inputs, checked through the scalar kernel and every routine.
#include <gtest/gtest.h>

#include <cstdio>

#include "coefficients.h"
#include "fpu.h"
#include "arch/generic/shader_scalar.h"
#include "test_support.h"

namespace matlight::testing {
namespace {

// One row of the table. Light lane 0 ends up in the low byte of both colours, which is blue, and
// lane 3 in the high byte, which is alpha.
struct ShadingCase {
    const char* name;
    MaterialInputs inputs;
    LaneVector light;
    PackedColour litColour;
    PackedColour highlightColour;
};

// Scale stays 1 and offset and ambient stay 0, so each output byte can be traced to one material
// component and one light lane.
MaterialInputs withMaterial(float m0, float m1, float m2, float m3) {
    MaterialInputs in = neutralInputs();
    in.material = {{m0, m1, m2, m3}};
    return in;
}

MaterialInputs withOffset(float o0, float o1, float o2) {
    MaterialInputs in = neutralInputs();
    in.filter.offset[0] = o0;
    in.filter.offset[1] = o1;
    in.filter.offset[2] = o2;
    return in;
}

const float kJustAboveOne = floatFromBits(0x3F800001);  // 1.0000001192092896
// The largest float below 1.5. Components are quantised by 255 and 1.5 * 255 is 382.5, so this
// value and 1.5 fall on either side of a rounding step: MaterialOneAndAHalf expects highlight byte
// 7D for 1.5 and 7C for this one.
const float kJustBelowOneAndAHalf = floatFromBits(0x3FBFFFFF);

// A light lane of 16 is unit light. In AroundUnit the lanes 15, 17, 31 and 32 give lit bytes F0,
// FF, FF, FF from the low byte up, and what the colour lanes have above 16 shows in the highlight
// as 00, 0F, EF. The highlight's alpha follows the whole lane instead, so UnitLight already has FE
// there while its colour bytes are 00.
const ShadingCase kShadingCases[] = {
    {"UnitLight", neutralInputs(), lanes(16, 16, 16, 16), 0xFFFFFFFF, 0xFE000000},
    {"HalfLight", neutralInputs(), lanes(8, 8, 8, 8), 0x80808080, 0x7F000000},
    {"Dark", neutralInputs(), lanes(0, 0, 0, 0), 0x00000000, 0x00000000},
    {"PastUnit", neutralInputs(), lanes(24, 32, 40, 0), 0x00FFFFFF, 0x00FEFE7F},
    {"AroundUnit", neutralInputs(), lanes(15, 17, 31, 32), 0xFFFFFFF0, 0xFEEF0F00},
    {"Low", neutralInputs(), lanes(4, 8, 12, 1), 0x10C08040, 0x0F000000},
    {"WrapInBothChains", neutralInputs(), lanes(2048, 2063, 2064, 4112), 0xFF000000, 0xFE00FEFE},
    {"Extremes", neutralInputs(), lanes(-32768, -1, 1, 32767), 0x00100000, 0x00000000},
    {"NegativeLightLightsHighlight", neutralInputs(), lanes(-17, -32, -2048, -32767), 0x10000000,
     0x0FFE0000},
    {"AlphaHighlightWraps", neutralInputs(), lanes(2047, 2048, 2063, 2064), 0x000000FF, 0x00FEFEFE},
    {"MaterialAboveUnitWraps", withMaterial(0.0f, 1.0f, kJustAboveOne, 1.01f),
     lanes(32, 32, 32, 32), 0xFFFFFF00, 0x00FEFE00},
    {"MaterialOneAndAHalf", withMaterial(1.5f, kJustBelowOneAndAHalf, 1.0f, 1.0f),
     lanes(32, 32, 32, 32), 0xFFFFFFFF, 0xFEFE7C7D},
    {"NegativeOffsetsTruncate", withOffset(-1.0f, -0.002f, -0.006f), lanes(32, 0, 0, 0), 0x000000FF,
     0x000000FE},
    {"AmbientUnitLight", ambientAndOffsetInputs(), lanes(16, 16, 16, 16), 0xFFADADAD, 0xFE000000},
    {"AmbientNoLight", ambientAndOffsetInputs(), lanes(0, 0, 0, 0), 0x002D2D2D, 0x00000000},
    {"AmbientMixedLight", ambientAndOffsetInputs(), lanes(32, 24, 8, 16), 0xFF6DEDFF, 0xFE00407F},
    {"UnevenScaleUnitLight", unevenScaleInputs(), lanes(16, 16, 16, 16), 0xC0FFFF80, 0x7F000000},
    {"UnevenScaleHalfLight", unevenScaleInputs(), lanes(8, 8, 8, 8), 0x60FF8040, 0x40000000},
};

class ShadingTable : public ::testing::TestWithParam<ShadingCase> {};

TEST_P(ShadingTable, ScalarKernelGivesTheKnownColours) {
    const ShadingCase& c = GetParam();
    MaterialCoefficients coefficients;
    {
        // The guard covers the set-up alone and ends before shadeVertex runs, which is why
        // coefficients is declared outside this block.
        FloatingPointGuard guard;
        coefficients = prepareCoefficients(c.inputs.filter, c.inputs.ambient, c.inputs.material);
    }
    const VertexColours colours = shadeVertex(c.light, coefficients);
    EXPECT_EQ(colours.litColour, c.litColour);
    EXPECT_EQ(colours.highlightColour, c.highlightColour);
}

TEST_P(ShadingTable, EveryRoutineStoresTheKnownBytes) {
    const ShadingCase& c = GetParam();
    // Stored little-endian at bytes 16-23: lit blue, green, red, alpha, then the highlight.
    unsigned char expected[8];
    for (int i = 0; i < 4; ++i) {
        // Shifting fixes the byte order whatever the machine's own: 0xFFFFFFF0 becomes F0, FF, FF,
        // FF.
        expected[i] = static_cast<unsigned char>(c.litColour >> (8 * i));
        expected[4 + i] = static_cast<unsigned char>(c.highlightColour >> (8 * i));
    }
    for (const RoutineUnderTest& routine : allRoutines()) {
        // Each routine needs a fresh mesh, because the done flag set by one would make the next
        // leave the vertex alone.
        HostMesh mesh(3);
        // Vertices 0 and 1 keep zero light, so a routine that reads the wrong light entry gives
        // dark colours and fails on the lit rows.
        mesh.lights[2] = c.light;
        mesh.indices = {2};
        routine.run(mesh, c.inputs);
        const unsigned char* stored = reinterpret_cast<const unsigned char*>(&mesh.outputs[2]) + 16;
        EXPECT_EQ(0, std::memcmp(stored, expected, 8)) << routine.name;
        EXPECT_EQ(mesh.doneFlags[2], 1) << routine.name;
    }
}

// The row's name becomes part of the test's name, so names must be unique and hold only characters
// that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(KnownInputs, ShadingTable, ::testing::ValuesIn(kShadingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColourChannels, AccessorsPickTheirByte) {
    // Four different bytes, so that an accessor reading the wrong channel cannot pass. White then
    // shows that a full channel comes out as 255 and not as a negative number.
    const PackedColour colour = 0x11223344;
    EXPECT_EQ(alpha(&colour), 0x11);
    EXPECT_EQ(red(&colour), 0x22);
    EXPECT_EQ(green(&colour), 0x33);
    EXPECT_EQ(blue(&colour), 0x44);
    const PackedColour white = 0xFFFFFFFF;
    EXPECT_EQ(alpha(&white), 255);
    EXPECT_EQ(blue(&white), 255);
}

}  // namespace
}  // namespace matlight::testing
