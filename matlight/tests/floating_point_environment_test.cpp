// The exported routines under whatever floating-point state a host leaves set: the same bits
// come out, and the host gets its state back exactly, with the x87 register stack empty.
#include <gtest/gtest.h>

#include <cstdio>

#include "floating_point_state.h"
#include "test_support.h"

namespace matlight::testing {
namespace {

// Inputs whose coefficients each depend on one part of the set-up's environment:
//   component 0: (0.05 x 1 + 0.35) x 0.75 in double steps quantises to 76 (77 in wider or
//                narrower steps);
//   component 1: material 0.7 gives 178 only when 0.7 x 255 is not rounded to single;
//   component 2: offset -0.006 gives -1 only when the quantisation truncates;
//   component 3: scale 0.99 gives 16, not 17 as rounding upward would.
MaterialInputs environmentSensitiveInputs() {
    MaterialInputs in = neutralInputs();
    in.ambient.component[0] = 0.05f;
    in.filter.offset[0] = 0.35f;
    in.material.component[0] = 0.75f;
    in.material.component[1] = 0.7f;
    in.filter.offset[2] = -0.006f;
    in.filter.scale[3] = 0.99f;
    return in;
}

// Light 0, 32, 1, 1 shows each of those lanes in the output bytes.
const PackedColour expectedLit = 0x100FFF4C;
const PackedColour expectedHighlight = 0x0F00B100;

struct HostileState {
    const char* name;
    FloatingPointState state;
};

constexpr uint16_t allMasked = 0x003F;
constexpr uint16_t precision24 = 0x0000, precision53 = 0x0200, precision64 = 0x0300;
constexpr uint16_t nearest = 0x0000, down = 0x0400, up = 0x0800, towardZero = 0x0C00;
constexpr uint16_t reserved = 0x0040;
constexpr uint32_t mxcsrDefault = 0x1F80;
constexpr uint32_t mxcsrFlushToZero = 0x8000, mxcsrDenormalsAreZero = 0x0040;

constexpr FloatingPointState x87(uint16_t control, uint16_t status = 0) {
    return {static_cast<uint16_t>(control | reserved), status, 0xFFFF, mxcsrDefault};
}
constexpr FloatingPointState sse(uint32_t mxcsr) { return {0x037F, 0, 0xFFFF, mxcsr}; }

const HostileState hostileStates[] = {
    {"X87Precision24Nearest", x87(allMasked | precision24 | nearest)},
    {"X87Precision24TowardZero", x87(allMasked | precision24 | towardZero)},
    {"X87Precision53Down", x87(allMasked | precision53 | down)},
    {"X87Precision53Up", x87(allMasked | precision53 | up)},
    {"X87Precision64Nearest", x87(allMasked | precision64 | nearest)},
    {"X87Precision64Down", x87(allMasked | precision64 | down)},
    {"X87Precision64Up", x87(allMasked | precision64 | up)},
    {"X87Precision64TowardZero", x87(allMasked | precision64 | towardZero)},
    // Masked flags already raised by the host stay raised; our own flags do not leak out.
    {"X87PendingMaskedFlags", x87(allMasked | precision64 | nearest, 0x0021)},
    // The host's inexact flag already raised, as after almost any host arithmetic.
    {"X87PendingInexact", x87(allMasked | precision53 | nearest, 0x0020)},
    // Every exception unmasked: any exception the set-up raised would trap.
    {"X87AllUnmasked", x87(precision24 | up)},
    // Unmasked with flags pending: the host's next waiting instruction traps, not ours.
    {"X87UnmaskedWithPendingFlags",
     x87(0x0001 | precision53 | down, 0x0020 | 0x0001 | 0x0080 | 0x8000)},
    {"MxcsrDown", sse(mxcsrDefault | 0x2000)},
    {"MxcsrUp", sse(mxcsrDefault | 0x4000)},
    {"MxcsrTowardZero", sse(mxcsrDefault | 0x6000)},
    {"MxcsrFlushToZeroDenormalsAreZero",
     sse(mxcsrDefault | mxcsrFlushToZero | mxcsrDenormalsAreZero)},
    {"MxcsrAllUnmaskedWithFlags", sse(0x003F | 0x4000)},
};

struct ExportedRoutine {
    const char* name;
    MatlightApplyFunction apply;
};
const ExportedRoutine exportedRoutines[] = {
    {"mmxApplyMaterial_", mmxApplyMaterial_},
    {"mmxApplyMaterialPerVertex_", mmxApplyMaterialPerVertex_}};

class HostileEnvironment : public ::testing::TestWithParam<HostileState> {};

void expectStateKept(const FloatingPointState& hostile, const FloatingPointState& after,
                     const char* routine) {
    EXPECT_EQ(after.x87Control, hostile.x87Control) << routine;
    // Exception flags, stack fault, error summary, stack top and busy; the condition codes
    // C0-C3 are scratch after any x87 instruction.
    const uint16_t keptStatusBits = 0xB8FF;
    EXPECT_EQ(after.x87Status & keptStatusBits, hostile.x87Status & keptStatusBits) << routine;
    EXPECT_EQ(after.x87Tag, 0xFFFF) << routine << ": the x87 register stack is not empty";
    EXPECT_EQ(after.mxcsr, hostile.mxcsr) << routine;
}

TEST_P(HostileEnvironment, SameColoursAndTheHostStateComesBack) {
    const FloatingPointState& hostile = GetParam().state;
    const MaterialInputs in = environmentSensitiveInputs();
    for (const ExportedRoutine& routine : exportedRoutines) {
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
        EXPECT_EQ(mesh.outputs[1].litColour, expectedLit) << routine.name;
        EXPECT_EQ(mesh.outputs[1].highlightColour, expectedHighlight) << routine.name;
    }
}

TEST_P(HostileEnvironment, AnEmptyListAlsoGivesTheStateBack) {
    const FloatingPointState& hostile = GetParam().state;
    const MaterialInputs in = environmentSensitiveInputs();
    HostMesh mesh(1);
    const VertexLightBuffer buffer = mesh.buffer();
    const VertexIndexList empty = {nullptr, 0};
    for (const ExportedRoutine& routine : exportedRoutines) {
        const FloatingPointState after = stateAfterCallUnder(hostile, [&] {
            routine.apply(&buffer, &in.filter, &in.ambient, &in.material, &empty,
                          mesh.outputs.data(), 0);
        });
        expectStateKept(hostile, after, routine.name);
    }
}

INSTANTIATE_TEST_SUITE_P(States, HostileEnvironment, ::testing::ValuesIn(hostileStates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostileEnvironment, TheTestProgramItselfStartsClean) {
    // Guards the harness: a test run that left exceptions unmasked would hide failures above.
    const FloatingPointState now = currentState();
    EXPECT_EQ(now.x87Control & allMasked, allMasked);
    EXPECT_EQ(now.mxcsr & 0x1F80u, 0x1F80u);
}

}  // namespace
}  // namespace matlight::testing
