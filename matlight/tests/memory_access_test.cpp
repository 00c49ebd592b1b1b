// What a call reads and writes, proven with guard pages: every host array ends exactly at an
// inaccessible page, and arrays a call must not read or write are made inaccessible or read-only.
#include <gtest/gtest.h>

#include "guarded_memory.h"
#include "test_support.h"

namespace matlight::testing {
namespace {

// Places one call's inputs in guarded buffers, lets each test tighten the protection, then makes
// the call, so that a stray access faults at once. The constructor fills the buffers and ends by
// locking eight of the ten, leaving the done flags and output records writable; a test that alters
// a locked buffer has to unlock it first. The vertex count spans the whole uint16_t range, so
// index 65535 names the last element of an array, right against its guard page.
constexpr size_t kAllVertices = 65536;

// A host whose every array and record sits in its own guarded pages.
struct GuardedHost {
    GuardedHost(size_t vertexCount, const std::vector<uint16_t>& list)
        : lights(vertexCount * sizeof(LaneVector)),
          doneFlags(vertexCount * sizeof(int32_t)),
          skipFlags(vertexCount * sizeof(int32_t)),
          outputs(vertexCount * sizeof(OutputVertex)),
          indices(list.size() * sizeof(uint16_t)),
          filter(sizeof(LightFilter)),
          ambient(sizeof(AmbientLevel)),
          material(sizeof(MaterialColour)),
          buffer(sizeof(VertexLightBuffer)),
          indexList(sizeof(VertexIndexList)),
          count(list.size()) {
        // Three lanes vary with the vertex and repeat after 40 vertices: vertex 6 gives 42 % 40 =
        // 2 and lanes 2, 5, 38, 16.
        for (size_t i = 0; i < vertexCount; ++i) {
            const auto v = static_cast<int16_t>(i * 7 % 40);
            lights.as<LaneVector>()[i] =
                lanes(v, static_cast<int16_t>(v + 3), static_cast<int16_t>(40 - v), 16);
        }
        std::memset(outputs.data(), kHostBytePattern, outputs.size());
        // An empty vector may return a null data(), which memcpy must not be given even for zero
        // bytes.
        if (!list.empty()) std::memcpy(indices.data(), list.data(), indices.size());
        const MaterialInputs in = neutralInputs();
        *filter.as<LightFilter>() = in.filter;
        *ambient.as<AmbientLevel>() = in.ambient;
        *material.as<MaterialColour>() = in.material;
        *buffer.as<VertexLightBuffer>() = {lights.as<LaneVector>(), doneFlags.as<int32_t>(),
                                           skipFlags.as<int32_t>()};
        *indexList.as<VertexIndexList>() = {indices.as<uint16_t>(), static_cast<uint32_t>(count)};
        // Nothing a call may only read can be written.
        for (GuardedBuffer* b :
             {&lights, &skipFlags, &indices, &filter, &ambient, &material, &buffer, &indexList})
            b->protect(Access::readOnly);
    }

    void run(const RoutineUnderTest& routine) {
        routine.apply(buffer.as<VertexLightBuffer>(), filter.as<LightFilter>(),
                      ambient.as<AmbientLevel>(), material.as<MaterialColour>(),
                      indexList.as<VertexIndexList>(), outputs.as<OutputVertex>());
    }

    GuardedBuffer lights, doneFlags, skipFlags, outputs, indices;
    GuardedBuffer filter, ambient, material, buffer, indexList;
    size_t count;
};

class MemoryAccess : public ::testing::TestWithParam<RoutineUnderTest> {};

TEST_P(MemoryAccess, AnEmptyListReadsOnlyTheRecords) {
    GuardedHost host(16, {});
    // The five small records stay readable, since the zero count is itself stored in one. No
    // expectation follows: returning without a fault is the pass.
    for (GuardedBuffer* b :
         {&host.lights, &host.doneFlags, &host.skipFlags, &host.outputs, &host.indices})
        b->protect(Access::none);
    host.run(GetParam());
}

TEST_P(MemoryAccess, WritesOnlyDoneFlagsAndColourBytesUpToTheLastVertex) {
    // 65535 and 0 repeat and 4096 is marked done below, so four vertices are coloured: 65535, 0,
    // 65534 and 12345.
    const std::vector<uint16_t> list = {65535, 0, 65535, 4096, 0, 65534, 12345};
    GuardedHost host(kAllVertices, list);
    host.doneFlags.as<int32_t>()[4096] = 2;
    host.run(GetParam());

    // The same inputs in plain memory through the scalar reference.
    HostMesh expected(kAllVertices);
    std::memcpy(expected.lights.data(), host.lights.data(), host.lights.size());
    expected.doneFlags[4096] = 2;
    expected.indices = list;
    // With no skip flag set, both forms colour the same vertices, so the plain reference serves
    // for either.
    referenceFor(false).run(expected, neutralInputs());

    // Comparing whole arrays also catches a write to a wrong record inside the writable pages,
    // where no guard would fault.
    EXPECT_EQ(0, std::memcmp(host.outputs.data(), expected.outputs.data(), host.outputs.size()));
    EXPECT_EQ(0,
              std::memcmp(host.doneFlags.data(), expected.doneFlags.data(), host.doneFlags.size()));
    // Equal arrays could also mean that neither call did anything; these checks rule that out.
    EXPECT_EQ(host.doneFlags.as<int32_t>()[65535], 1);
    EXPECT_EQ(host.doneFlags.as<int32_t>()[4096], 2);
    EXPECT_NE(host.outputs.as<OutputVertex>()[65535].litColour, 0xA5A5A5A5u);
}

TEST_P(MemoryAccess, DoneVerticesCostOnlyTheirFlag) {
    GuardedHost host(kAllVertices, {3, 65535, 3, 70});
    for (uint32_t i : {3u, 65535u, 70u}) host.doneFlags.as<int32_t>()[i] = 1;
    // Locked after the flags are set: from here even storing the same 1 again would fault.
    host.doneFlags.protect(Access::readOnly);
    host.lights.protect(Access::none);
    host.outputs.protect(Access::none);
    host.run(GetParam());
}

TEST_P(MemoryAccess, SkipFlagsAreReadOnlyByThePerVertexForm) {
    const RoutineUnderTest& routine = GetParam();
    GuardedHost host(kAllVertices, {9, 65535, 9});
    if (routine.skipping) {
        // Every listed vertex skipped: not even its done flag is read.
        host.skipFlags.protect(Access::readWrite);
        host.skipFlags.as<int32_t>()[9] = 1;
        host.skipFlags.as<int32_t>()[65535] = -1;
        host.skipFlags.protect(Access::readOnly);
        for (GuardedBuffer* b : {&host.doneFlags, &host.lights, &host.outputs})
            b->protect(Access::none);
    } else {
        host.skipFlags.protect(Access::none);
    }
    host.run(routine);
    // In the skipping case the done flags are still inaccessible, so reading them here would fault
    // in the test itself.
    if (!routine.skipping) {
        EXPECT_EQ(host.doneFlags.as<int32_t>()[65535], 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Routines, MemoryAccess, ::testing::ValuesIn(allRoutines()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace matlight::testing
