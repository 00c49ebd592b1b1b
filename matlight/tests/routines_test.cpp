// The traversal: which listed vertices get coloured, and what happens to their flags.
#include <gtest/gtest.h>

#include "test_support.h"

namespace matlight::testing {
namespace {

// Runs meshes of two to four vertices through each routine and compares colours and flags with
// values written out by hand. A test fills a mesh's lights, flags and indices, makes the call and
// reads the results back from the same mesh. Where skip flags are set, the routine's skipping
// field chooses between two sets of expectations. Done flags stay in the mesh between calls, so
// some tests call twice to show what the first call leaves for the second.
class EveryRoutine : public ::testing::TestWithParam<RoutineUnderTest> {};

// GoogleTest accepts only letters, digits and underscores here, and needs names unique within the
// suite.
std::string routineName(const ::testing::TestParamInfo<RoutineUnderTest>& info) {
    return info.param.name;
}

void expectColours(const OutputVertex& v, PackedColour lit, PackedColour highlight) {
    EXPECT_EQ(v.litColour, lit);
    EXPECT_EQ(v.highlightColour, highlight);
}

// Relies on output records starting out filled with the host pattern; the whole record is
// compared, colours included.
void expectUntouched(const OutputVertex& v) {
    OutputVertex pristine;
    std::memset(&pristine, kHostBytePattern, sizeof pristine);
    EXPECT_EQ(0, std::memcmp(&v, &pristine, sizeof v));
}

// Covers the bytes around the two colours, 0-15 and 24-31, which a store wider than eight bytes
// would damage.
void expectHostBytesKept(const OutputVertex& v) {
    for (unsigned char b : v.host) EXPECT_EQ(b, kHostBytePattern);
    for (unsigned char b : v.hostTail) EXPECT_EQ(b, kHostBytePattern);
}

// Vertices 0-3: done 0, 0, 1, 0; skip 0, 1, 0, 0; list 3, 1, 3, 2.
HostMesh workedExample() {
    HostMesh mesh(4);
    mesh.doneFlags = {0, 0, 1, 0};
    mesh.skipFlags = {0, 1, 0, 0};
    mesh.lights[3] = lanes(16, 16, 16, 16);
    mesh.lights[1] = lanes(8, 8, 8, 8);
    mesh.lights[2] = lanes(16, 16, 16, 16);
    // Entry by entry: 3 is coloured, 1 is coloured unless skip flags count, the second 3 finds its
    // done flag set, and 2 was done beforehand. Vertex 0 is not listed.
    mesh.indices = {3, 1, 3, 2};
    return mesh;
}

TEST_P(EveryRoutine, WorkedExample) {
    const RoutineUnderTest& routine = GetParam();
    HostMesh mesh = workedExample();
    routine.run(mesh, neutralInputs());

    // Lanes of 16 give lit bytes of 0xFF and lanes of 8 give 0x80. Spelling out the bytes fixes
    // their order in memory, from offset 16 of the record.
    const unsigned char vertex3[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFE};
    const unsigned char vertex1[8] = {0x80, 0x80, 0x80, 0x80, 0x00, 0x00, 0x00, 0x7F};
    EXPECT_EQ(0, std::memcmp(reinterpret_cast<unsigned char*>(&mesh.outputs[3]) + 16, vertex3, 8));
    expectHostBytesKept(mesh.outputs[3]);
    expectUntouched(mesh.outputs[0]);
    expectUntouched(mesh.outputs[2]);
    // A skipped vertex keeps done flag 0, so a later call can still colour it.
    if (routine.skipping) {
        expectUntouched(mesh.outputs[1]);
        EXPECT_EQ(mesh.doneFlags, (std::vector<int32_t>{0, 0, 1, 1}));
    } else {
        EXPECT_EQ(0,
                  std::memcmp(reinterpret_cast<unsigned char*>(&mesh.outputs[1]) + 16, vertex1, 8));
        expectHostBytesKept(mesh.outputs[1]);
        EXPECT_EQ(mesh.doneFlags, (std::vector<int32_t>{0, 1, 1, 1}));
    }
    EXPECT_EQ(mesh.skipFlags, (std::vector<int32_t>{0, 1, 0, 0}));
}

TEST_P(EveryRoutine, ARepeatedIndexIsColouredOnceAtItsFirstOccurrence) {
    HostMesh mesh(2);
    mesh.lights[1] = lanes(8, 8, 8, 8);
    mesh.indices = {1, 1, 1};
    GetParam().run(mesh, neutralInputs());
    expectColours(mesh.outputs[1], 0x80808080, 0x7F000000);
    EXPECT_EQ(mesh.doneFlags[1], 1);
    // With the flag cleared between calls, the same vertex is coloured again, with new light.
    mesh.doneFlags[1] = 0;
    // The new light gives 0xFF where 0x80 stood, so the second colouring can be told from the
    // first.
    mesh.lights[1] = lanes(16, 16, 16, 16);
    GetParam().run(mesh, neutralInputs());
    expectColours(mesh.outputs[1], 0xFFFFFFFF, 0xFE000000);
}

TEST_P(EveryRoutine, ANonZeroDoneFlagKeepsItsValueAndTheColours) {
    HostMesh mesh(3);
    // Any non-zero value means done, and 2 and -1 must not be turned into 1.
    mesh.doneFlags = {2, -1, 0};
    mesh.lights = {lanes(16, 16, 16, 16), lanes(16, 16, 16, 16), lanes(16, 16, 16, 16)};
    mesh.indices = {0, 1, 2};
    GetParam().run(mesh, neutralInputs());
    EXPECT_EQ(mesh.doneFlags, (std::vector<int32_t>{2, -1, 1}));
    expectUntouched(mesh.outputs[0]);
    expectUntouched(mesh.outputs[1]);
    expectColours(mesh.outputs[2], 0xFFFFFFFF, 0xFE000000);
}

TEST_P(EveryRoutine, ALaterCallWithAnotherMaterialChangesNothing) {
    HostMesh mesh(2);
    mesh.lights = {lanes(16, 16, 16, 16), lanes(8, 8, 8, 8)};
    mesh.indices = {0, 1};
    GetParam().run(mesh, neutralInputs());
    const std::vector<OutputVertex> before = mesh.outputs;
    MaterialInputs dim = neutralInputs();
    // A different material, so that colouring a vertex again would show in the comparison; the
    // flags left by the first call prevent it.
    dim.material = {{0.25f, 0.5f, 0.75f, 0.0f}};
    GetParam().run(mesh, dim);
    EXPECT_EQ(
        0, std::memcmp(before.data(), mesh.outputs.data(), before.size() * sizeof(OutputVertex)));
    EXPECT_EQ(mesh.doneFlags, (std::vector<int32_t>{1, 1}));
}

TEST_P(EveryRoutine, SkipFlagsDecideOnlyForThePerVertexForm) {
    const RoutineUnderTest& routine = GetParam();
    HostMesh mesh(3);
    // Both 1 and -7 count as set, and vertex 1 between them must still be coloured.
    mesh.skipFlags = {1, 0, -7};
    mesh.lights = {lanes(16, 16, 16, 16), lanes(16, 16, 16, 16), lanes(16, 16, 16, 16)};
    mesh.indices = {0, 1, 2};
    routine.run(mesh, neutralInputs());
    if (routine.skipping) {
        EXPECT_EQ(mesh.doneFlags, (std::vector<int32_t>{0, 1, 0}));
        expectUntouched(mesh.outputs[0]);
        expectUntouched(mesh.outputs[2]);
    } else {
        EXPECT_EQ(mesh.doneFlags, (std::vector<int32_t>{1, 1, 1}));
        expectColours(mesh.outputs[0], 0xFFFFFFFF, 0xFE000000);
        expectColours(mesh.outputs[2], 0xFFFFFFFF, 0xFE000000);
    }
    expectColours(mesh.outputs[1], 0xFFFFFFFF, 0xFE000000);
    EXPECT_EQ(mesh.skipFlags, (std::vector<int32_t>{1, 0, -7}));
}

TEST_P(EveryRoutine, AnEmptyListChangesNothing) {
    HostMesh mesh(2);
    mesh.indices = {0, 1};
    const VertexLightBuffer buffer = mesh.buffer();
    // The pointer leads to two valid vertices that are not done; the zero count alone keeps them
    // from being coloured.
    const VertexIndexList empty = {mesh.indices.data(), 0};
    const MaterialInputs in = neutralInputs();
    GetParam().apply(&buffer, &in.filter, &in.ambient, &in.material, &empty, mesh.outputs.data());
    EXPECT_EQ(mesh.doneFlags, (std::vector<int32_t>{0, 0}));
    expectUntouched(mesh.outputs[0]);
    expectUntouched(mesh.outputs[1]);
}

INSTANTIATE_TEST_SUITE_P(Routines, EveryRoutine, ::testing::ValuesIn(allRoutines()), routineName);

TEST(SkipThenApply, ASkippedVertexIsColouredByALaterPlainCall) {
    HostMesh mesh(2);
    mesh.skipFlags = {1, 0};
    mesh.lights = {lanes(8, 8, 8, 8), lanes(16, 16, 16, 16)};
    mesh.indices = {0, 1};
    const VertexLightBuffer buffer = mesh.buffer();
    const VertexIndexList list = mesh.list();
    const MaterialInputs in = neutralInputs();
    mmxApplyMaterialPerVertex_(&buffer, &in.filter, &in.ambient, &in.material, &list,
                               mesh.outputs.data(), 0);
    EXPECT_EQ(mesh.doneFlags, (std::vector<int32_t>{0, 1}));
    // The skip flag of vertex 0 is still set, but this form ignores it. Vertex 1 is passed over
    // because the first call set its done flag.
    mmxApplyMaterial_(&buffer, &in.filter, &in.ambient, &in.material, &list, mesh.outputs.data(),
                      0);
    EXPECT_EQ(mesh.doneFlags, (std::vector<int32_t>{1, 1}));
    expectColours(mesh.outputs[0], 0x80808080, 0x7F000000);
}

}  // namespace
}  // namespace matlight::testing
