// The exported routines under whatever floating-point state a host leaves set: the same bits
// come out, and the host gets its state back exactly, with the x87 register stack empty.
#include <gtest/gtest.h>

#include <cstdio>

#include "hostile_states.h"
#include "test_support.h"

namespace matlight::testing {
namespace {

// Inputs whose coefficients each depend on one part of the set-up's environment:
//   component 0: (0.05 x 1 + 0.35) x 0.75 in double steps quantises to 76 (77 in wider or
//                narrower steps);
//   component 1: material 0.7 gives 178 only when 0.7 x 255 is not rounded to single; the
//                ambient 2^-127 is subnormal, and times scale 2^127 gives the ambient term
//                178 only where subnormal inputs are not flushed to zero (MXCSR DAZ, FPCR FZ);
//   component 2: offset -0.006 gives -1 only when the quantisation truncates;
//   component 3: scale 0.99 gives 16, not 17 as rounding upward would.
MaterialInputs environmentSensitiveInputs() {
    MaterialInputs in = neutralInputs();
    in.ambient.component[0] = 0.05f;
    in.filter.offset[0] = 0.35f;
    in.material.component[0] = 0.75f;
    in.material.component[1] = 0.7f;
    in.ambient.component[1] = floatFromBits(0x00400000);  // 2^-127
    in.filter.scale[1] = floatFromBits(0x7F000000);       // 2^127
    in.filter.offset[2] = -0.006f;
    in.filter.scale[3] = 0.99f;
    return in;
}

// Light 0, 32, 1, 1 shows each of those lanes in the output bytes. (Component 1's light term,
// 0.7 x 2^127, is beyond any lane and quantises to 0, so its lit byte is the ambient term.)
const PackedColour kExpectedLit = 0x100FB24C;
const PackedColour kExpectedHighlight = 0x0F00B100;

struct ExportedRoutine {
    const char* name;
    MatlightApplyFunction apply;
};
const ExportedRoutine kExportedRoutines[] = {
    {"mmxApplyMaterial_", mmxApplyMaterial_},
    {"mmxApplyMaterialPerVertex_", mmxApplyMaterialPerVertex_}};

class HostileEnvironment : public ::testing::TestWithParam<HostileState> {
protected:
    void SetUp() override {
        if (GetParam().skipReason != nullptr) GTEST_SKIP() << "skipped: " << GetParam().skipReason;
    }
};

TEST_P(HostileEnvironment, SameColoursAndTheHostStateComesBack) {
    const FloatingPointState& hostile = GetParam().state;
    const MaterialInputs in = environmentSensitiveInputs();
    for (const ExportedRoutine& routine : kExportedRoutines) {
        HostMesh mesh(2);
        mesh.lights[1] = lanes(0, 32, 1, 1);
        mesh.indices = {1, 1};
        const VertexLightBuffer buffer = mesh.buffer();
        const VertexIndexList list = mesh.list();
        OutputVertex* out = mesh.outputs.data();
        const FloatingPointState after = stateAfterCallUnder(hostile, [&] {
            routine.apply(&buffer, &in.filter, &in.ambient, &in.material, &list, out, 0);
        });
        expectStateKept(hostile, after, routine.name);
        EXPECT_EQ(mesh.outputs[1].litColour, kExpectedLit) << routine.name;
        EXPECT_EQ(mesh.outputs[1].highlightColour, kExpectedHighlight) << routine.name;
    }
}

TEST_P(HostileEnvironment, AnEmptyListAlsoGivesTheStateBack) {
    const FloatingPointState& hostile = GetParam().state;
    const MaterialInputs in = environmentSensitiveInputs();
    HostMesh mesh(1);
    const VertexLightBuffer buffer = mesh.buffer();
    const VertexIndexList empty = {nullptr, 0};
    for (const ExportedRoutine& routine : kExportedRoutines) {
        const FloatingPointState after = stateAfterCallUnder(hostile, [&] {
            routine.apply(&buffer, &in.filter, &in.ambient, &in.material, &empty,
                          mesh.outputs.data(), 0);
        });
        expectStateKept(hostile, after, routine.name);
    }
}

INSTANTIATE_TEST_SUITE_P(States, HostileEnvironment, ::testing::ValuesIn(hostileStates()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostileEnvironment, TheTestProgramItselfStartsClean) {
    // Guards the harness: a test run that left exceptions unmasked would hide failures above.
    expectCleanStart(currentState());
}

}  // namespace
}  // namespace matlight::testing
