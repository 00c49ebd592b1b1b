// One call of the material routines, made from the fuzzer's bytes. Every compiled kernel, run
// through applyMaterial, and the exported routine, each under a caller floating-point state taken
// from the input, must write the same bytes and done flags as the scalar kernel under the default
// state, leave every vertex it was not given alone, and give the caller's state back.
//
// The vertices sit anywhere in the whole index range, so that index 65535, lists that wrap past
// it and rows near the top are reached. The host arrays are full-size and reused; each call's
// arrays end exactly at its highest vertex, so that AddressSanitizer reports any access past it,
// and the plain routine gets no skip flags at all.
//
// Input (little-endian; bytes past the end read as 0):
//   0-55   the 14 floats as raw bits: scale 0-3, offset 0-2, ambient 0-2, material 0-3
//   56     bit 0: the per-vertex routine, which honours skip flags
//   57-58  the caller's x87 control word
//   59-60  the caller's x87 status word (flags, pending or not, stack top)
//   61-64  the caller's MXCSR (its low 16 bits; the others are reserved)
//   65     the number of vertices, less one
//   then   12 bytes per vertex: its index less the previous vertex's (the first's is its own, so
//          that 1 makes a row and a step past 65535 wraps), four light values, then its done flag
//          and its skip flag, each a signed byte
//   rest   the index list, 2 bytes per entry, each naming one of the vertices above (modulo
//          their number)
#include <matlight/matlight.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "caller_state.h"
#include "kernel_table.h"

namespace {

using matlight::ColourKernel;
using matlight::testing::FloatingPointState;

constexpr size_t kMaxIndices = 4096;
constexpr size_t kIndexRange = 65536;
constexpr uint8_t kOutputPattern = 0xA5;
// A kernel that takes rows of four looks at the records around a listed one: it must write none
// that it was not given.
constexpr int kNeighbourhood = 4;

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t word() {
        const uint16_t low = byte();
        return static_cast<uint16_t>(low | byte() << 8);
    }
    uint32_t doubleWord() {
        const uint32_t low = word();
        return low | static_cast<uint32_t>(word()) << 16;
    }
    size_t remaining() const { return at_ < size_ ? size_ - at_ : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

float floatFromBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct Vertex {
    uint16_t index;
    LaneVector light;
    int32_t done;
    int32_t skip;
};

struct Call {
    LightFilter filter;
    AmbientLevel ambient;
    MaterialColour material;
    bool perVertex;
    FloatingPointState callerState;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    uint16_t highest = 0;
};

FloatingPointState callerStateFrom(uint16_t control, uint16_t status, uint32_t mxcsr) {
#if defined(__x86_64__)
    // Here the MMX kernels are in the table only, under the SSE unit's guard, which leaves the
    // x87 unit alone; an MMX instruction traps on a pending unmasked x87 exception and sets the
    // stack top to 0. The status drawn holds only flags that the control word masks.
    constexpr uint16_t kExceptionBits = matlight::kX87ExceptionFlags;
    status = static_cast<uint16_t>(status & ~(~control & kExceptionBits) &
                                   ~(matlight::kX87ErrorSummary | matlight::kX87StackTop | 0x8000));
#endif
    return matlight::testing::asLoaded({control, status, matlight::kX87TagAllEmpty, mxcsr});
}

Call readCall(const uint8_t* data, size_t size) {
    Reader in(data, size);
    Call call{};
    for (float& f : call.filter.scale) f = floatFromBits(in.doubleWord());
    for (float& f : call.filter.offset) f = floatFromBits(in.doubleWord());
    for (float& f : call.ambient.component) f = floatFromBits(in.doubleWord());
    for (float& f : call.material.component) f = floatFromBits(in.doubleWord());
    call.perVertex = (in.byte() & 1) != 0;
    const uint16_t control = in.word();
    const uint16_t status = in.word();
    call.callerState = callerStateFrom(control, status, in.doubleWord());
    call.vertices.resize(static_cast<size_t>(in.byte()) + 1);
    uint16_t index = 0;
    for (Vertex& v : call.vertices) {
        index = static_cast<uint16_t>(index + in.word());
        v.index = index;
        for (int16_t& lane : v.light.lane) lane = static_cast<int16_t>(in.word());
        v.done = static_cast<int8_t>(in.byte());
        v.skip = static_cast<int8_t>(in.byte());
        if (index > call.highest) call.highest = index;
    }
    size_t count = in.remaining() / 2;
    if (count > kMaxIndices) count = kMaxIndices;
    call.indices.resize(count);
    for (uint16_t& entry : call.indices) {
        entry = call.vertices[in.word() % call.vertices.size()].index;
    }
    return call;
}

// The host's arrays over the whole index range, allocated once. Between calls every entry is at
// rest (no light, not done, not skipped, the output pattern), so that a call sees only its own
// vertices; a call's arrays start where they must for its highest vertex to be the last entry.
class HostArrays {
public:
    HostArrays()
        : lights_(new LaneVector[kIndexRange]()),
          doneFlags_(new int32_t[kIndexRange]()),
          skipFlags_(new int32_t[kIndexRange]()),
          outputs_(new OutputVertex[kIndexRange]),
          given_(kIndexRange, false) {
        std::memset(static_cast<void*>(outputs_.get()), kOutputPattern,
                    kIndexRange * sizeof(OutputVertex));
    }

    void place(const Call& call) {
        first_ = kIndexRange - (static_cast<size_t>(call.highest) + 1);
        for (const Vertex& v : call.vertices) {
            lights_[first_ + v.index] = v.light;
            skipFlags_[first_ + v.index] = v.skip;
            given_[v.index] = true;
        }
    }

    // The writable entries as the host hands them over: the input's done flags, the pattern.
    void rewind(const Call& call) {
        for (const Vertex& v : call.vertices) {
            doneFlags_[first_ + v.index] = v.done;
            std::memset(static_cast<void*>(&outputs_[first_ + v.index]), kOutputPattern,
                        sizeof(OutputVertex));
        }
    }

    void putToRest(const Call& call) {
        rewind(call);
        for (const Vertex& v : call.vertices) {
            lights_[first_ + v.index] = LaneVector{};
            doneFlags_[first_ + v.index] = 0;
            skipFlags_[first_ + v.index] = 0;
            given_[v.index] = false;
        }
    }

    // The plain routine must not look at skip flags: it gets none.
    VertexLightBuffer buffer(const Call& call) {
        return {lights_.get() + first_, doneFlags_.get() + first_,
                call.perVertex ? skipFlags_.get() + first_ : nullptr};
    }
    OutputVertex* outputs() { return outputs_.get() + first_; }
    int32_t doneFlag(uint16_t index) const { return doneFlags_[first_ + index]; }
    const OutputVertex& output(uint16_t index) const { return outputs_[first_ + index]; }
    bool given(size_t index) const { return given_[index]; }

private:
    std::unique_ptr<LaneVector[]> lights_;
    std::unique_ptr<int32_t[]> doneFlags_;
    std::unique_ptr<int32_t[]> skipFlags_;
    std::unique_ptr<OutputVertex[]> outputs_;
    std::vector<bool> given_;
    size_t first_ = 0;
};

// What one run leaves in the writable entries of the call's vertices.
struct Outcome {
    std::vector<int32_t> doneFlags;
    std::vector<OutputVertex> outputs;
};

// Into `outcome`, whose storage is kept from one run to the next: allocating under
// AddressSanitizer costs more than a run.
void capture(const Call& call, const HostArrays& host, Outcome& outcome) {
    outcome.doneFlags.clear();
    outcome.outputs.clear();
    for (const Vertex& v : call.vertices) {
        outcome.doneFlags.push_back(host.doneFlag(v.index));
        outcome.outputs.push_back(host.output(v.index));
    }
}

void runKernel(const ColourKernel& kernel, const Call& call, HostArrays& host) {
    const VertexLightBuffer buffer = host.buffer(call);
    const VertexIndexList list{call.indices.data(), static_cast<uint32_t>(call.indices.size())};
    matlight::applyKernel(call.perVertex ? kernel.skipping : kernel.plain, &buffer, &call.filter,
                          &call.ambient, &call.material, &list, host.outputs());
}

void runExported(const Call& call, HostArrays& host) {
    const VertexLightBuffer buffer = host.buffer(call);
    const VertexIndexList list{call.indices.data(), static_cast<uint32_t>(call.indices.size())};
    (call.perVertex ? mmxApplyMaterialPerVertex_ : mmxApplyMaterial_)(
        &buffer, &call.filter, &call.ambient, &call.material, &list, host.outputs(),
        static_cast<int32_t>(0x5EEDF00D));
}

[[noreturn]] void fail(const char* who, const Call& call, const char* what) {
    const FloatingPointState& state = call.callerState;
    std::fprintf(stderr, "%s (%s routine, x87 control %04x status %04x, MXCSR %04x): %s\n", who,
                 call.perVertex ? "per-vertex" : "plain", state.x87Control, state.x87Status,
                 static_cast<unsigned>(state.mxcsr), what);
    std::abort();
}

// The records near the call's vertices that it was not given, each once.
std::vector<uint16_t> neighboursNotGiven(const Call& call, const HostArrays& host) {
    std::vector<uint16_t> neighbours;
    for (const Vertex& v : call.vertices) {
        for (int d = -kNeighbourhood; d <= kNeighbourhood; ++d) {
            const long near = static_cast<long>(v.index) + d;
            if (near >= 0 && near <= call.highest && !host.given(static_cast<size_t>(near))) {
                neighbours.push_back(static_cast<uint16_t>(near));
            }
        }
    }
    std::sort(neighbours.begin(), neighbours.end());
    neighbours.erase(std::unique(neighbours.begin(), neighbours.end()), neighbours.end());
    return neighbours;
}

void expectAtRest(const char* who, const Call& call, const HostArrays& host,
                  const std::vector<uint16_t>& notGiven) {
    static const OutputVertex atRest = [] {
        OutputVertex pattern;
        std::memset(static_cast<void*>(&pattern), kOutputPattern, sizeof pattern);
        return pattern;
    }();
    for (uint16_t index : notGiven) {
        if (host.doneFlag(index) != 0 ||
            std::memcmp(&host.output(index), &atRest, sizeof atRest) != 0) {
            std::fprintf(stderr, "vertex %u was not given, but was written\n", index);
            fail(who, call, "a record outside the call changed");
        }
    }
}

void expectStateKept(const char* who, const Call& call, const FloatingPointState& after) {
    if (!matlight::testing::callerStateKept(call.callerState, after)) {
        std::fprintf(stderr, "afterwards: %s\n", matlight::testing::describe(after).c_str());
        fail(who, call, "the caller's floating-point state changed");
    }
}

void compare(const char* who, const Call& call, const Outcome& expected, const HostArrays& host,
             const std::vector<uint16_t>& notGiven, const FloatingPointState& after) {
    static Outcome actual;
    capture(call, host, actual);
    for (size_t k = 0; k < call.vertices.size(); ++k) {
        const unsigned index = call.vertices[k].index;
        if (expected.doneFlags[k] != actual.doneFlags[k]) {
            std::fprintf(stderr, "vertex %u: done flag %d, the reference gives %d\n", index,
                         actual.doneFlags[k], expected.doneFlags[k]);
            fail(who, call, "done flags differ");
        }
        if (std::memcmp(&expected.outputs[k], &actual.outputs[k], sizeof(OutputVertex)) != 0) {
            std::fprintf(stderr, "vertex %u: colours %08x %08x, the reference gives %08x %08x\n",
                         index, actual.outputs[k].litColour, actual.outputs[k].highlightColour,
                         expected.outputs[k].litColour, expected.outputs[k].highlightColour);
            fail(who, call, "output records differ");
        }
    }
    expectAtRest(who, call, host, notGiven);
    expectStateKept(who, call, after);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static HostArrays host;
    const Call call = readCall(data, size);
    static const ColourKernel* const reference = matlight::findKernel("scalar");
    if (reference == nullptr) fail("scalar", call, "the reference kernel is not compiled");

    host.place(call);
    host.rewind(call);
    runKernel(*reference, call, host);
    static Outcome expected;
    capture(call, host, expected);
    const std::vector<uint16_t> notGiven = neighboursNotGiven(call, host);

    for (const ColourKernel* compiled : matlight::compiledKernels()) {
        const ColourKernel& kernel = *compiled;
        host.rewind(call);
        const FloatingPointState after = matlight::testing::stateAfterCallUnder(
            call.callerState, [&] { runKernel(kernel, call, host); });
        compare(kernel.name, call, expected, host, notGiven, after);
    }
    host.rewind(call);
    const FloatingPointState after =
        matlight::testing::stateAfterCallUnder(call.callerState, [&] { runExported(call, host); });
    compare("exported routine", call, expected, host, notGiven, after);
    host.putToRest(call);
    return 0;
}
