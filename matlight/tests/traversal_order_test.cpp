// The traversals over a shader that records what it is asked to shade. A traversal that
// takes entries together must shade exactly the vertices that one entry at a time colours, each
// once and at the entry that colours it, with its own light into its own record: a repeated index
// shaded twice, or a pair shaded without its test, gives the same bytes but not the same record.
#include <gtest/gtest.h>

#include "traversals/colour_four_at_a_time.h"
#include "traversals/colour_in_pairs.h"
#include "traversals/colour_in_rows.h"
#include "traversals/colour_in_rows_of_eight.h"
#include "traversals/colour_one_at_a_time.h"
#include "list_patterns.h"
#include "test_support.h"

namespace matlight::testing {
namespace {

// Holds what one traversal asked for. Both pointers are borrowed from the test's arrays, and slots
// is the colour slot of vertex 0, from which the other vertices are measured.
struct ShadingRecord {
    const LaneVector* lights = nullptr;
    const unsigned char* slots = nullptr;
    std::vector<uint16_t> shaded;
    int wrongLights = 0;
};
// The shader's constructor receives only coefficients, so the record reaches it through this
// pointer. It must be set before a traversal shades anything.
ShadingRecord* gRecord = nullptr;

struct RecordingShader {
    explicit RecordingShader(const MaterialCoefficients&) {}
    void shadeInto(const LaneVector& light, unsigned char* slot) const {
        // The position of the colours inside a record cancels out, as both pointers are colour
        // slots: a slot three records past the first gives vertex 3.
        const auto vertex = static_cast<uint16_t>((slot - gRecord->slots) / kOutputRecordBytes);
        gRecord->shaded.push_back(vertex);
        // Addresses are compared, not values, because the test leaves all lights zero and a wrong
        // one would look the same.
        if (&light != gRecord->lights + vertex) ++gRecord->wrongLights;
    }
    void shadePairInto(const LaneVector& first, const LaneVector& second, unsigned char* firstSlot,
                       unsigned char* secondSlot) const {
        // The first entry is recorded before the second, since the test compares the order of
        // shading as well as the set of vertices.
        shadeInto(first, firstSlot);
        shadeInto(second, secondSlot);
    }
    void shadeFourInRowInto(const LaneVector* lights, unsigned char* firstSlot) const {
        // A row means consecutive vertices: lights follow one another in the array and slots lie
        // one whole record apart.
        for (int i = 0; i < 4; ++i) shadeInto(lights[i], firstSlot + kOutputRecordBytes * i);
    }
    void shadeEightInRowInto(const LaneVector* lights, unsigned char* firstSlot) const {
        for (int i = 0; i < 8; ++i) shadeInto(lights[i], firstSlot + kOutputRecordBytes * i);
    }
    static void finish() {}
};

struct Traversal {
    const char* name;
    bool skipping;
    ColourVerticesFunction colour;
};

// The skipping flag must match the template argument, because it selects the rule by which the
// expected outcome is worked out.
const Traversal kTraversals[] = {
    {"OneAtATime", false, colourOneAtATime<RecordingShader, false>},
    {"OneAtATimeSkipping", true, colourOneAtATime<RecordingShader, true>},
    {"FourAtATime", false, colourFourAtATime<RecordingShader, false>},
    {"FourAtATimeSkipping", true, colourFourAtATime<RecordingShader, true>},
    {"InPairs", false, colourInPairs<RecordingShader>},
    {"InRows", false, colourInRows<RecordingShader>},
    {"InRowsOfEight", false, colourInRowsOfEight<RecordingShader>},
};

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const Traversal& traversal, std::ostream* os) { *os << traversal.name; }

class EveryTraversal : public ::testing::TestWithParam<Traversal> {};

TEST_P(EveryTraversal, ShadesEachColouredVertexOnceAtTheEntryThatColoursIt) {
    const Traversal& traversal = GetParam();
    for (const ListPattern& pattern : listPatterns()) {
        SCOPED_TRACE(pattern.name);
        const SequentialOutcome expected = colourOneByOne(pattern, traversal.skipping);
        std::vector<LaneVector> lights(pattern.vertexCount);
        std::vector<int32_t> doneFlags(pattern.vertexCount, 0), skipFlags(pattern.vertexCount, 0);
        std::vector<OutputVertex> outputs(pattern.vertexCount);
        for (const auto& [vertex, flag] : pattern.doneBefore) doneFlags[vertex] = flag;
        for (uint16_t vertex : pattern.skipped) skipFlags[vertex] = 1;
        ShadingRecord record;
        record.lights = lights.data();
        record.slots = colourSlot(outputs.data(), 0);
        gRecord = &record;
        const VertexLightBuffer buffer = {lights.data(), doneFlags.data(), skipFlags.data()};
        const VertexIndexList list = {pattern.list.data(),
                                      static_cast<uint32_t>(pattern.list.size())};
        // Empty coefficients will do, as the recording shader ignores them and writes no colours.
        traversal.colour(MaterialCoefficients{}, buffer, list, outputs.data());
        // The record is local to this pass of the loop, so the pointer must not outlive it.
        gRecord = nullptr;

        // For a fresh list 3, 1, 3 the record must be 3, 1: the repeat finds its vertex done.
        EXPECT_EQ(record.shaded, expected.colouredInOrder);
        EXPECT_EQ(doneFlags, expected.doneFlags);
        EXPECT_EQ(record.wrongLights, 0);
        // Stops at the first pattern that fails, so that one fault does not repeat through the
        // remaining patterns.
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Traversals, EveryTraversal, ::testing::ValuesIn(kTraversals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace matlight::testing
