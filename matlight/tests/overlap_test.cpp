// The host's arrays sharing memory in the ways matlight.h allows: in the bytes of the output
// records that no call writes (0-15 and 24-31 of every record, all of a record whose vertex is not
// listed), over the done flags of vertices not listed, on top of each other where no call writes
// them, and the skip flags as the done flags themselves. Each layout, coloured by every routine
// and kernel of the build, must give the scalar kernel's bytes, over the whole memory the arrays
// share.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "test_support.h"

namespace matlight::testing {
namespace {

// The output records first, then four areas of their own for the arrays that lie apart.
constexpr size_t kRecords = 128;
constexpr size_t kRecordBytes = sizeof(OutputVertex);
constexpr size_t kAreaBytes = 1024;
constexpr size_t kArenaBytes = kRecords * kRecordBytes + 4 * kAreaBytes;

constexpr size_t record(size_t vertex) { return vertex * kRecordBytes; }
// Bytes 24-31 of one record and 0-15 of the next: 24 bytes in a row that no call writes.
constexpr size_t gapAfter(size_t vertex) { return vertex * kRecordBytes + 24; }
constexpr size_t area(size_t k) { return kRecords * kRecordBytes + k * kAreaBytes; }

// Where each array starts, in bytes from the output records' first, and what is listed.
struct Layout {
    const char* name;
    size_t lights, doneFlags, skipFlags, indices;
    size_t listedVertices;       // vertices 0 to listedVertices - 1 may be listed
    size_t freshVertices;        // vertices 0 to freshVertices - 1 are not done before the call
    std::vector<uint16_t> list;  // empty: the long list below
};

// splitmix64, as in the differential test: the same numbers on every target.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint32_t below(uint32_t n) {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((z ^ (z >> 31)) % n);
    }

private:
    uint64_t state_;
};

constexpr size_t kLongListVertices = 64;
constexpr size_t kLongListFresh = 32;

// A fresh row of 32 vertices (a row of four, then rows of eight), entries in no order with
// repeats over the next 16, some of them done, and a row of 16 that ends the list: every way
// through the traversals.
std::vector<uint16_t> longList() {
    std::vector<uint16_t> list;
    for (uint16_t v = 0; v < kLongListFresh; ++v) list.push_back(v);
    Random random(27);
    for (int k = 0; k < 80; ++k) list.push_back(static_cast<uint16_t>(32 + random.below(16)));
    for (uint16_t v = 48; v < kLongListVertices; ++v) list.push_back(v);
    return list;
}

std::vector<uint16_t> inRow(uint16_t first, uint16_t count) {
    std::vector<uint16_t> list;
    for (uint16_t i = 0; i < count; ++i) list.push_back(static_cast<uint16_t>(first + i));
    return list;
}

Layout onLongList(const char* name, size_t lights, size_t doneFlags, size_t skipFlags,
                  size_t indices) {
    return {name, lights, doneFlags, skipFlags, indices, kLongListVertices, kLongListFresh, {}};
}

// A short list over its own vertices: those below `fresh` are not done before the call.
Layout onShortList(const char* name, size_t lights, size_t doneFlags, size_t skipFlags,
                   size_t indices, std::vector<uint16_t> list, size_t fresh) {
    const size_t listed = *std::max_element(list.begin(), list.end()) + size_t{1};
    return {name, lights, doneFlags, skipFlags, indices, listed, fresh, std::move(list)};
}

// The records of vertices 64 and up are never written by the long list.
const Layout kLayouts[] = {
    onLongList("Apart", area(0), area(1), area(2), area(3)),
    onLongList("SkipFlagsAreTheDoneFlags", area(0), area(1), area(1), area(3)),
    onLongList("LightsInRecordsNotListed", record(64), area(1), area(2), area(3)),
    onLongList("DoneFlagsInRecordsNotListed", area(0), record(64), area(2), area(3)),
    onLongList("SkipFlagsInRecordsNotListed", area(0), area(1), record(64), area(3)),
    onLongList("ListInRecordsNotListed", area(0), area(1), area(2), record(64)),
    onLongList("EveryArrayInRecordsNotListed", record(64), record(80) + 4, record(90), record(100)),
    // The list from the done flag of the first vertex that is not listed on.
    onLongList("ListOverDoneFlagsNotListed", area(0), area(1), area(2),
               area(1) + 4 * kLongListVertices),
    // Arrays that are only read, on top of each other.
    onLongList("SkipFlagsAndListInsideTheLights", area(0), area(1), area(0) + 4, area(0) + 100),
    onLongList("SkipFlagsAreTheDoneFlagsInRecordsNotListed", area(0), record(100), record(100),
               area(3)),
    // In bytes 24-31 and 0-15 of listed vertices' records: a row of four and a row of eight as a
    // list, the flags of six vertices, every array of three.
    onShortList("RowsListInListedRecords", area(0), area(1), area(2), gapAfter(5), inRow(0, 12),
                12),
    onShortList("FlagsInListedRecords", area(0), gapAfter(1), gapAfter(3), area(3),
                {0, 1, 2, 3, 4, 5, 5, 0, 2, 3, 1, 4, 4}, 0),
    onShortList("EveryArrayInListedRecords", gapAfter(0), gapAfter(1) + 4, record(0) + 4,
                gapAfter(2), {0, 1, 2, 2, 1, 0, 0, 1, 2, 1, 0, 2}, 0),
};

void PrintTo(const Layout& layout, std::ostream* os) { *os << layout.name; }

// The shared memory of one layout before a call: the records' host pattern under the arrays,
// each written over the ones before it (lights, done flags, skip flags, list).
struct Arena {
    explicit Arena(const Layout& layout) : layout(layout), bytes(kArenaBytes / kRecordBytes) {
        std::memset(static_cast<void*>(bytes.data()), kHostBytePattern, kArenaBytes);
        Random random(20270102);
        const size_t n = layout.listedVertices;
        for (size_t v = 0; v < n; ++v) {
            LaneVector light;
            for (int16_t& lane : light.lane)
                lane = static_cast<int16_t>(static_cast<int32_t>(random.below(2200)) - 64);
            std::memcpy(at(layout.lights) + v * sizeof light, &light, sizeof light);
        }
        static const int32_t kSet[] = {1, 2, -1};
        for (size_t v = 0; v < n; ++v) {
            const bool fresh = v < layout.freshVertices;
            const int32_t done = !fresh && random.below(6) == 0 ? kSet[random.below(3)] : 0;
            std::memcpy(at(layout.doneFlags) + v * 4, &done, 4);
        }
        if (layout.skipFlags != layout.doneFlags) {
            for (size_t v = 0; v < n; ++v) {
                const int32_t skip = random.below(4) == 0 ? kSet[random.below(3)] : 0;
                std::memcpy(at(layout.skipFlags) + v * 4, &skip, 4);
            }
        }
        list = layout.list.empty() ? longList() : layout.list;
        std::memcpy(at(layout.indices), list.data(), list.size() * sizeof(uint16_t));
    }

    unsigned char* at(size_t offset) {
        return reinterpret_cast<unsigned char*>(bytes.data()) + offset;
    }

    void run(const RoutineUnderTest& routine, const MaterialInputs& in) {
        const VertexLightBuffer buffer = {reinterpret_cast<const LaneVector*>(at(layout.lights)),
                                          reinterpret_cast<int32_t*>(at(layout.doneFlags)),
                                          reinterpret_cast<const int32_t*>(at(layout.skipFlags))};
        const VertexIndexList indexList = {reinterpret_cast<const uint16_t*>(at(layout.indices)),
                                           static_cast<uint32_t>(list.size())};
        routine.apply(&buffer, &in.filter, &in.ambient, &in.material, &indexList, bytes.data());
    }

    const Layout& layout;
    std::vector<OutputVertex> bytes;  // the records, then the areas
    std::vector<uint16_t> list;
};

class Overlap : public ::testing::TestWithParam<Layout> {};

TEST_P(Overlap, EveryRoutineGivesTheScalarKernelsBytes) {
    const Layout& layout = GetParam();
    const MaterialInputs in = ambientAndOffsetInputs();
    const Arena original(layout);
    for (const bool skipping : {false, true}) {
        Arena expected = original;
        expected.run(referenceFor(skipping), in);
        // The layout colours something, or it would show nothing.
        ASSERT_NE(0, std::memcmp(expected.bytes.data(), original.bytes.data(), kArenaBytes));
        for (const RoutineUnderTest& routine : allRoutines()) {
            if (routine.skipping != skipping) continue;
            Arena mine = original;
            mine.run(routine, in);
            EXPECT_EQ(0, std::memcmp(mine.bytes.data(), expected.bytes.data(), kArenaBytes))
                << routine.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, Overlap, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace matlight::testing
