// Every routine and every kernel, by name, over the list patterns: the done flags are those of one
// entry at a time, the vertices it colours get the reference's bytes, and no other record is
// touched.
#include <gtest/gtest.h>

#include "list_patterns.h"
#include "test_support.h"

namespace matlight::testing {
namespace {

class EveryRoutineOverListPatterns : public ::testing::TestWithParam<RoutineUnderTest> {};

HostMesh hostFor(const ListPattern& pattern) {
    HostMesh mesh(pattern.vertexCount);
    // A light of its own for every vertex, so that a colour stored at the wrong record shows.
    for (size_t i = 0; i < pattern.vertexCount; ++i) {
        const auto v = static_cast<int16_t>(i % 41);
        mesh.lights[i] = lanes(v, static_cast<int16_t>(40 - v), static_cast<int16_t>(i % 29 + 4),
                               static_cast<int16_t>(i % 23));
    }
    for (const auto& [vertex, flag] : pattern.doneBefore) mesh.doneFlags[vertex] = flag;
    for (uint16_t vertex : pattern.skipped) mesh.skipFlags[vertex] = 1;
    mesh.indices = pattern.list;
    return mesh;
}

TEST_P(EveryRoutineOverListPatterns, ColoursWhatOneEntryAtATimeColours) {
    const RoutineUnderTest& routine = GetParam();
    const MaterialInputs in = ambientAndOffsetInputs();
    for (const ListPattern& pattern : listPatterns()) {
        SCOPED_TRACE(pattern.name);
        const SequentialOutcome expected = colourOneByOne(pattern, routine.skipping);
        HostMesh reference = hostFor(pattern);
        referenceFor(routine.skipping).run(reference, in);
        HostMesh mesh = hostFor(pattern);
        routine.run(mesh, in);

        EXPECT_EQ(mesh.doneFlags, expected.doneFlags);
        std::vector<bool> coloured(pattern.vertexCount, false);
        for (uint16_t vertex : expected.colouredInOrder) coloured[vertex] = true;
        int wrongRecords = 0;
        for (size_t i = 0; i < pattern.vertexCount; ++i) {
            OutputVertex untouched;
            std::memset(&untouched, kHostBytePattern, sizeof untouched);
            const OutputVertex& want = coloured[i] ? reference.outputs[i] : untouched;
            if (std::memcmp(&mesh.outputs[i], &want, sizeof want) != 0 && ++wrongRecords <= 3)
                ADD_FAILURE() << "record " << i << (coloured[i] ? " (coloured)" : " (untouched)");
        }
        EXPECT_EQ(wrongRecords, 0);
        // The reference itself agrees with one entry at a time.
        EXPECT_EQ(reference.doneFlags, expected.doneFlags);
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Routines, EveryRoutineOverListPatterns, ::testing::ValuesIn(allRoutines()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace matlight::testing
