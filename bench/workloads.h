// Index lists and vertex arrays shaped like what a renderer hands the library.
#ifndef MATLIGHT_BENCH_WORKLOADS_H
#define MATLIGHT_BENCH_WORKLOADS_H

#include <matlight/matlight.h>

#include <string>
#include <vector>

#include "caller_state.h"

namespace matlight::bench {

// A caller of the set-up rows: its name and the floating-point state it calls in.
struct CallerState {
    const char* name;
    testing::FloatingPointState state;
};

// The callers worth a row on this unit.
std::vector<CallerState> callerStates();

struct Workload {
    std::string name;
    size_t vertexCount = 0;
    bool perVertex = false;           // run through the skipping routine
    bool everyEntryColoured = false;  // no entry is repeated, done or skipped
    bool setUpOnly = false;           // every call lists one done vertex: the set-up alone
    testing::FloatingPointState callerState{};  // the floating-point state the calls are made in
    std::vector<LaneVector> lights;
    std::vector<int32_t> initialDoneFlags;
    std::vector<int32_t> skipFlags;
    // One call per list, in order; short-list workloads make many calls over distinct vertices.
    std::vector<std::vector<uint16_t>> lists;

    size_t listedIndices() const;
};

// Every vertex listed once, in order, none done.
Workload freshSequential(size_t vertexCount);
// A grid of indexed triangles: each inner vertex is listed six times.
Workload triangleMesh(size_t vertexCount);
// A shuffled list over vertices of which half are done already.
Workload randomHalfDone(size_t vertexCount);
// The skipping routine over a fresh list with a quarter of the vertices skipped.
Workload quarterSkipped(size_t vertexCount);
// Many calls of `count` indices each, so that the per-call set-up shows.
Workload shortLists(uint32_t count);
// Many calls of one index each whose vertex is done already: what a call costs besides the
// colouring, from the given floating-point state of the caller.
Workload setUpCalls(const CallerState& state);

}  // namespace matlight::bench

#endif
