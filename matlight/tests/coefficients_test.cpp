// Quantisation and the coefficient set-up, from integer expectations.
#include <gtest/gtest.h>

#include <limits>

#include "coefficients.h"
#include "fpu.h"
#include "test_support.h"

namespace matlight::testing {
namespace {

// One row: x times the scale k, plus one half, truncated toward zero, of which the low 16 bits are
// expected as a signed lane.
struct QuantiseCase {
    float x;
    QuantiseScale k;
    int16_t expected;
};

const float kInfinity = std::numeric_limits<float>::infinity();

// The scales are 255 for colour and 16 for light. Wrapping keeps the low 16 bits: 200 x 255 =
// 51000, and 51000 - 65536 = -14536. Products that do not fit 32 bits, infinities and NaN are all
// expected to give 0.
const QuantiseCase kQuantiseCases[] = {
    {0.5f, kColourScale, 128},  // 127.5 rounds half up
    {1.0f, kColourScale, 255},
    {0.7f, kColourScale, 178},  // 178.4999..., not the single-precision product 178.5
    {0.9f, kColourScale, 229},
    {0.99f, kLightScale, 16},
    {0.0f, kColourScale, 0},
    {-0.004f, kColourScale, 0},  // -1.02 + 0.5 truncates toward zero
    {-0.006f, kColourScale, -1},
    {-0.0625f, kLightScale, 0},       // -1.0 + 0.5 = -0.5
    {-0.09375f, kLightScale, -1},     // -1.5 + 0.5 = -1.0
    {2048.0f, kLightScale, -32768},   // wraps
    {200.0f, kColourScale, -14536},   // 51000 wraps
    {134217728.0f, kLightScale, 0},   // 2^31 + 0.5: beyond 32 bits
    {-134217728.0f, kLightScale, 1},  // -2^31 + 0.5 truncates to -2147483647, low bits 1
    {1e10f, kColourScale, 0},
    {-1e10f, kLightScale, 0},
    {kInfinity, kColourScale, 0},
    {-kInfinity, kLightScale, 0},
    {std::numeric_limits<float>::quiet_NaN(), kColourScale, 0},
    {floatFromBits(0x00000001), kColourScale, 0},  // smallest denormal
};

class Quantise : public ::testing::TestWithParam<QuantiseCase> {};

TEST_P(Quantise, GivesTheLaneValue) {
    const QuantiseCase& c = GetParam();
    FloatingPointGuard guard;
    EXPECT_EQ(quantise(c.x, c.k), c.expected) << c.x << " x " << int(c.k);
}

// Each row becomes a test of its own, so one wrong edge does not hide the others.
INSTANTIATE_TEST_SUITE_P(Edges, Quantise, ::testing::ValuesIn(kQuantiseCases));

// The guard is declared first so that it covers the whole set-up, and it is gone again before the
// caller's checks run.
MaterialCoefficients prepared(const MaterialInputs& in) {
    FloatingPointGuard guard;
    return prepareCoefficients(in.filter, in.ambient, in.material);
}

// Later tests start from these inputs and change single fields, so the values here are what their
// untouched lanes must still show.
TEST(PrepareCoefficients, NeutralInputs) {
    const MaterialCoefficients c = prepared(neutralInputs());
    EXPECT_EQ(laneBits(c.addVector), laneBits(lanes(0, 0, 0, 0)));
    EXPECT_EQ(laneBits(c.mulVector), laneBits(lanes(16, 16, 16, 16)));
    EXPECT_EQ(laneBits(c.materialVector), laneBits(lanes(255, 255, 255, 255)));
    EXPECT_EQ(laneBits(c.thresholdVector), laneBits(lanes(16, 16, 16, 0)));
}

TEST(PrepareCoefficients, AmbientAndOffsetAreScaledByTheMaterial) {
    const MaterialCoefficients c = prepared(ambientAndOffsetInputs());
    EXPECT_EQ(laneBits(c.addVector), laneBits(lanes(45, 45, 45, 0)));
    EXPECT_EQ(laneBits(c.mulVector), laneBits(lanes(8, 8, 8, 16)));
    EXPECT_EQ(laneBits(c.materialVector), laneBits(lanes(128, 128, 128, 255)));
}

// Lane 3 has a material of 128, about one half, yet its multiplier is 12, three quarters of the
// neutral 16. With the material multiplied in as well it would be about 6.
TEST(PrepareCoefficients, AlphaFollowsScaleAloneAndGetsNoAmbient) {
    const MaterialCoefficients c = prepared(unevenScaleInputs());
    EXPECT_EQ(laneBits(c.mulVector), laneBits(lanes(8, 16, 32, 12)));
    EXPECT_EQ(laneBits(c.materialVector), laneBits(lanes(255, 255, 255, 128)));
    EXPECT_EQ(c.addVector.lane[3], 0);
}

TEST(PrepareCoefficients, TermsAreFormedInDoubleAndRoundedOnceToSingle) {
    MaterialInputs in = neutralInputs();
    // 0.29999998... in double steps gives 76; single-precision steps would give 0.30000001 and 77.
    in.ambient.component[0] = 0.05f;
    // (0.05 + 0.35) x 0.75 is about 0.3, and 0.3 x 255 = 76.5 sits on the rounding edge: a hair
    // below gives 76, the edge itself 77.
    in.filter.offset[0] = 0.35f;
    in.material.component[0] = 0.75f;
    // Nothing limits the inputs: the material is 510 or wraps, a huge term gives 0.
    in.material.component[1] = 2.0f;
    in.material.component[2] = 200.0f;
    in.material.component[3] = 1e10f;
    const MaterialCoefficients c = prepared(in);
    EXPECT_EQ(c.addVector.lane[0], 76);
    EXPECT_EQ(laneBits(c.materialVector), laneBits(lanes(191, 510, -14536, 0)));
    // The material of 2 also doubles the light multiplier: 1 x 2 x 16 = 32.
    EXPECT_EQ(c.mulVector.lane[1], 32);
}

// Adding the half before truncating makes negative results lean upward: -255 + 0.5 = -254.5 gives
// -254, -0.51 + 0.5 = -0.01 gives 0, and -1.53 + 0.5 = -1.03 gives -1.
TEST(PrepareCoefficients, NegativeOffsetsTruncateTowardZero) {
    MaterialInputs in = neutralInputs();
    in.filter.offset[0] = -1.0f;
    in.filter.offset[1] = -0.002f;
    in.filter.offset[2] = -0.006f;
    EXPECT_EQ(laneBits(prepared(in).addVector), laneBits(lanes(-254, 0, -1, 0)));
}

// Lane 1 quantises infinity to 0 while lane 2 beside it still gets 127.5 + 0.5 = 128. The
// multipliers stay neutral because ambient enters only the added term.
TEST(PrepareCoefficients, AnInfiniteAmbientZeroesOnlyItsOwnLane) {
    MaterialInputs in = neutralInputs();
    in.ambient.component[1] = std::numeric_limits<float>::infinity();
    in.ambient.component[2] = 0.5f;
    const MaterialCoefficients c = prepared(in);
    EXPECT_EQ(laneBits(c.addVector), laneBits(lanes(0, 0, 128, 0)));
    EXPECT_EQ(laneBits(c.mulVector), laneBits(lanes(16, 16, 16, 16)));
}

}  // namespace
}  // namespace matlight::testing
