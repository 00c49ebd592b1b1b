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
const PackedColour kExpectedLit = 0x100FFF4C;
const PackedColour kExpectedHighlight = 0x0F00B100;

struct HostileState {
    const char* name;
    FloatingPointState state;
    bool needsMxcsr = false;
};

constexpr uint16_t kAllMasked = 0x003F;
constexpr uint16_t kPrecision24 = 0x0000, kPrecision53 = 0x0200, kPrecision64 = 0x0300;
constexpr uint16_t kNearest = 0x0000, kDown = 0x0400, kUp = 0x0800, kTowardZero = 0x0C00;
constexpr uint16_t kReserved = 0x0040;
constexpr uint32_t kMxcsrDefault = 0x1F80;
constexpr uint32_t kMxcsrFlushToZero = 0x8000, kMxcsrDenormalsAreZero = 0x0040;

constexpr FloatingPointState x87(uint16_t control, uint16_t status = 0) {
    return {static_cast<uint16_t>(control | kReserved), status, 0xFFFF, kMxcsrDefault};
}
constexpr FloatingPointState sse(uint32_t mxcsr) { return {0x037F, 0, 0xFFFF, mxcsr}; }

const HostileState kHostileStates[] = {
    {"X87Precision24Nearest", x87(kAllMasked | kPrecision24 | kNearest)},
    {"X87Precision24TowardZero", x87(kAllMasked | kPrecision24 | kTowardZero)},
    {"X87Precision53Down", x87(kAllMasked | kPrecision53 | kDown)},
    {"X87Precision53Up", x87(kAllMasked | kPrecision53 | kUp)},
    {"X87Precision64Nearest", x87(kAllMasked | kPrecision64 | kNearest)},
    {"X87Precision64Down", x87(kAllMasked | kPrecision64 | kDown)},
    {"X87Precision64Up", x87(kAllMasked | kPrecision64 | kUp)},
    {"X87Precision64TowardZero", x87(kAllMasked | kPrecision64 | kTowardZero)},
    // Masked flags already raised by the host stay raised; our own flags do not leak out.
    {"X87PendingMaskedFlags", x87(kAllMasked | kPrecision64 | kNearest, 0x0021)},
    // The host's inexact flag already raised, as after almost any host arithmetic.
    {"X87PendingInexact", x87(kAllMasked | kPrecision53 | kNearest, 0x0020)},
    // Every exception unmasked: any exception the set-up raised would trap.
    {"X87AllUnmasked", x87(kPrecision24 | kUp)},
    // Unmasked with flags pending: the host's next waiting instruction traps, not ours.
    {"X87UnmaskedWithPendingFlags",
     x87(0x0001 | kPrecision53 | kDown, 0x0020 | 0x0001 | 0x0080 | 0x8000)},
    {"MxcsrDown", sse(kMxcsrDefault | 0x2000), true},
    {"MxcsrUp", sse(kMxcsrDefault | 0x4000), true},
    {"MxcsrTowardZero", sse(kMxcsrDefault | 0x6000), true},
    {"MxcsrFlushToZeroDenormalsAreZero",
     sse(kMxcsrDefault | kMxcsrFlushToZero | kMxcsrDenormalsAreZero), true},
    {"MxcsrAllUnmaskedWithFlags", sse(0x003F | 0x4000), true},
};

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
        if (GetParam().needsMxcsr && !processorHasMxcsr())
            GTEST_SKIP() << "skipped: this processor has no SSE, so there is no MXCSR to set";
    }
};

void expectStateKept(const FloatingPointState& hostile, const FloatingPointState& after,
                     const char* routine) {
    EXPECT_EQ(after.x87Control, hostile.x87Control) << routine;
    // Exception flags, stack fault, error summary, stack top and busy; the condition codes
    // C0-C3 are scratch after any x87 instruction.
    const uint16_t keptStatusBits = 0xB8FF;
    EXPECT_EQ(after.x87Status & keptStatusBits, hostile.x87Status & keptStatusBits) << routine;
    EXPECT_EQ(after.x87Tag, 0xFFFF) << routine << ": the x87 register stack is not empty";
    if (processorHasMxcsr()) EXPECT_EQ(after.mxcsr, hostile.mxcsr) << routine;
}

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

INSTANTIATE_TEST_SUITE_P(States, HostileEnvironment, ::testing::ValuesIn(kHostileStates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostileEnvironment, TheTestProgramItselfStartsClean) {
    // Guards the harness: a test run that left exceptions unmasked would hide failures above.
    const FloatingPointState now = currentState();
    EXPECT_EQ(now.x87Control & kAllMasked, kAllMasked);
    if (processorHasMxcsr()) EXPECT_EQ(now.mxcsr & 0x1F80u, 0x1F80u);
}

}  // namespace
}  // namespace matlight::testing
