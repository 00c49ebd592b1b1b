/*
 * Builds the index lists and vertex arrays that the benchmarks run over; nothing here runs them.
 * Each builder starts from `base`, which sizes the arrays, clears the flags and fills the lights,
 * then adds its own lists and flags; one inner list stands for one call. Random data comes from
 * fixed seeds, so a workload of a given size is the same on each run and timings can be compared.
 * `callerStates` supplies the floating-point states that `setUpCalls` stores in its workloads.
 */
#include "workloads.h"

#include <cmath>
#include <cstdint>

namespace matlight::bench {
namespace {

// xorshift32: cheap, reproducible.
struct Random {
    // Must not start at zero: shifts and exclusive-ors of zero give zero, so the sequence would
    // never leave it.
    uint32_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

// The common start: no vertex done, none skipped and no lists yet. The size becomes part of the
// name, so 4096 vertices under "fresh" give "fresh/4096".
Workload base(const std::string& name, size_t vertexCount) {
    Workload w;
    w.name = name + "/" + std::to_string(vertexCount);
    w.vertexCount = vertexCount;
    w.lights.resize(vertexCount);
    w.initialDoneFlags.assign(vertexCount, 0);
    w.skipFlags.assign(vertexCount, 0);
    Random random{0x1234567u + static_cast<uint32_t>(vertexCount)};
    // Light around unit intensity, some past it, as a lit mesh has.
    for (LaneVector& v : w.lights)
        for (int16_t& lane : v.lane) lane = static_cast<int16_t>(random.next() % 40);
    return w;
}

// Indices are 16 bits wide, so `first + count` must not exceed 65536 or the list wraps round to
// vertex 0.
std::vector<uint16_t> sequence(size_t first, size_t count) {
    std::vector<uint16_t> list(count);
    for (size_t i = 0; i < count; ++i) list[i] = static_cast<uint16_t>(first + i);
    return list;
}

}  // namespace

size_t Workload::listedIndices() const {
    size_t total = 0;
    for (const auto& list : lists) total += list.size();
    return total;
}

Workload freshSequential(size_t vertexCount) {
    Workload w = base("fresh", vertexCount);
    w.lists.push_back(sequence(0, vertexCount));
    w.everyEntryColoured = true;
    return w;
}

Workload triangleMesh(size_t vertexCount) {
    Workload w = base("mesh", vertexCount);
    // `vertexCount` is taken to be a perfect square, so that the grid's largest index, side * side
    // - 1, is the last vertex: 4096 gives a side of 64.
    const size_t side =
        static_cast<size_t>(std::lround(std::sqrt(static_cast<double>(vertexCount))));
    std::vector<uint16_t> list;
    for (size_t y = 0; y + 1 < side; ++y) {
        for (size_t x = 0; x + 1 < side; ++x) {
            const auto a = static_cast<uint16_t>(y * side + x), b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + side), d = static_cast<uint16_t>(c + 1);
            // Two triangles per cell, sharing the edge from b to c. With a side of 64 the first
            // cell lists 0, 64, 1 and 1, 64, 65.
            list.insert(list.end(), {a, c, b, b, c, d});
        }
    }
    w.lists.push_back(std::move(list));
    return w;
}

Workload randomHalfDone(size_t vertexCount) {
    Workload w = base("randomHalfDone", vertexCount);
    std::vector<uint16_t> list = sequence(0, vertexCount);
    Random random{99};
    // Swaps within the list only, so it still names each vertex exactly once, in shuffled order.
    for (size_t i = list.size(); i > 1; --i) std::swap(list[i - 1], list[random.next() % i]);
    // One random bit per vertex: about half of them, not exactly half. The generator carries on
    // from the shuffle, so changing either loop changes these flags.
    for (int32_t& flag : w.initialDoneFlags) flag = random.next() % 2;
    w.lists.push_back(std::move(list));
    return w;
}

Workload quarterSkipped(size_t vertexCount) {
    Workload w = base("quarterSkipped", vertexCount);
    w.perVertex = true;
    Random random{7};
    for (int32_t& flag : w.skipFlags) flag = random.next() % 4 == 0;
    w.lists.push_back(sequence(0, vertexCount));
    return w;
}

// Each call starts at its own block of 16 vertices, so call 2 begins at vertex 32. `count` must
// stay at 16 or below for the calls to share no vertex.
Workload shortLists(uint32_t count) {
    Workload w = base("calls" + std::to_string(count), 65536);
    w.name = "calls/" + std::to_string(count);
    const size_t calls = 65536 / 16;
    for (size_t c = 0; c < calls; ++c) w.lists.push_back(sequence(c * 16, count));
    return w;
}

std::vector<CallerState> callerStates() {
    using testing::FloatingPointState;
    // The program's own control settings, with its sticky inexact flag clear or, as after almost
    // any arithmetic of a host's, already raised.
    const FloatingPointState own = testing::currentState();
    std::vector<CallerState> callers = {{"clean", testing::withExceptionFlags(own, false)},
                                        {"inexact", testing::withExceptionFlags(own, true)}};
#if defined(__i386__)
    // Here the set-up runs on the x87 unit, at the caller's precision and rounding: Linux starts
    // at 64-bit precision, Windows at 53; 3D hosts often set 24.
    auto inexactWithControl = [&](uint16_t control) {
        FloatingPointState state = testing::withExceptionFlags(own, true);
        state.x87Control = control;
        return state;
    };
    constexpr uint16_t kAllMasked = 0x007F;
    // Bits 8 and 9 of the x87 control word choose the precision, bits 10 and 11 the rounding:
    // 0x027F is 53 bits to nearest, 0x0C7F is 24 bits toward zero.
    callers.push_back({"inexact53", inexactWithControl(kAllMasked | 0x0200)});
    callers.push_back({"inexact24chop", inexactWithControl(kAllMasked | 0x0C00)});
#endif
    return callers;
}

Workload setUpCalls(const CallerState& caller) {
    Workload w = base("setUp", 4096);
    w.name = std::string("setUp/") + caller.name;
    w.setUpOnly = true;
    w.callerState = caller.state;
    // Replaces the zeros from `base`: with its one vertex already done, a call has nothing to
    // colour.
    w.initialDoneFlags.assign(w.vertexCount, 1);
    for (size_t c = 0; c < w.vertexCount; ++c) w.lists.push_back(sequence(c, 1));
    return w;
}

}  // namespace matlight::bench
