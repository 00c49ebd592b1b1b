// One call of the material routines, made from the fuzzer's bytes. Every compiled kernel, run
// through applyMaterial, and the exported routine, each under a caller floating-point state taken
// from the input, must write the same bytes and done flags as the scalar kernel under the default
// state, and give the caller's state back unchanged. Every host array is allocated to its exact
// size, and the plain routine gets no skip flags at all, so that AddressSanitizer reports any
// access outside them.
//
// Input (little-endian; bytes past the end read as 0):
//   0-55   the 14 floats as raw bits: scale 0-3, offset 0-2, ambient 0-2, material 0-3
//   56     bit 0: the per-vertex routine, which honours skip flags
//   57-58  the caller's x87 control word
//   59-62  the caller's MXCSR (its low 16 bits; the others are reserved)
//   63     the number of vertices, less one
//   then   10 bytes per vertex: four light values, then its done flag and its skip flag, each a
//          signed byte
//   rest   the index list, 2 bytes per entry, each reduced modulo the number of vertices
#include <matlight/matlight.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "apply_material.h"
#include "floating_point_state.h"
#include "kernel_table.h"

namespace {

using matlight::ColourKernel;
using matlight::testing::FloatingPointState;

constexpr size_t kMaxIndices = 4096;
constexpr uint8_t kOutputPattern = 0xA5;
// The x87 control word bits that read back as written (bit 6 always reads as 1), and MXCSR's.
constexpr uint16_t kX87ControlBits = 0x0F3F;
constexpr uint16_t kX87AlwaysSet = 0x0040;
constexpr uint32_t kMxcsrBits = 0xFFFF;
constexpr uint16_t kX87AllEmpty = 0xFFFF;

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
    size_t remaining() const { return size_ - at_; }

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

// The call: the host's records and arrays, each array exactly as long as it must be.
struct Call {
    LightFilter filter;
    AmbientLevel ambient;
    MaterialColour material;
    bool perVertex;
    FloatingPointState callerState;
    size_t vertexCount;
    std::unique_ptr<LaneVector[]> lights;
    std::unique_ptr<int32_t[]> doneFlags;
    std::unique_ptr<int32_t[]> skipFlags;
    uint32_t indexCount;
    std::unique_ptr<uint16_t[]> indices;
};

Call readCall(const uint8_t* data, size_t size) {
    Reader in(data, size);
    Call call{};
    for (float& f : call.filter.scale) f = floatFromBits(in.doubleWord());
    for (float& f : call.filter.offset) f = floatFromBits(in.doubleWord());
    for (float& f : call.ambient.component) f = floatFromBits(in.doubleWord());
    for (float& f : call.material.component) f = floatFromBits(in.doubleWord());
    call.perVertex = (in.byte() & 1) != 0;
    call.callerState.x87Control =
        static_cast<uint16_t>((in.word() & kX87ControlBits) | kX87AlwaysSet);
    call.callerState.x87Status = 0;
    call.callerState.x87Tag = kX87AllEmpty;
    call.callerState.mxcsr = in.doubleWord() & kMxcsrBits;
    call.vertexCount = static_cast<size_t>(in.byte()) + 1;
    call.lights.reset(new LaneVector[call.vertexCount]);
    call.doneFlags.reset(new int32_t[call.vertexCount]);
    call.skipFlags.reset(new int32_t[call.vertexCount]);
    for (size_t v = 0; v < call.vertexCount; ++v) {
        for (int16_t& lane : call.lights[v].lane) lane = static_cast<int16_t>(in.word());
        call.doneFlags[v] = static_cast<int8_t>(in.byte());
        call.skipFlags[v] = static_cast<int8_t>(in.byte());
    }
    size_t count = in.remaining() / 2;
    if (count > kMaxIndices) count = kMaxIndices;
    call.indexCount = static_cast<uint32_t>(count);
    call.indices.reset(new uint16_t[count]);
    for (size_t i = 0; i < count; ++i) {
        call.indices[i] = static_cast<uint16_t>(in.word() % call.vertexCount);
    }
    return call;
}

// What one run leaves in the host's writable arrays.
struct Outcome {
    std::unique_ptr<int32_t[]> doneFlags;
    std::unique_ptr<OutputVertex[]> outputs;
};

Outcome freshOutcome(const Call& call) {
    Outcome outcome{std::unique_ptr<int32_t[]>(new int32_t[call.vertexCount]),
                    std::unique_ptr<OutputVertex[]>(new OutputVertex[call.vertexCount])};
    std::memcpy(outcome.doneFlags.get(), call.doneFlags.get(), call.vertexCount * sizeof(int32_t));
    std::memset(static_cast<void*>(outcome.outputs.get()), kOutputPattern,
                call.vertexCount * sizeof(OutputVertex));
    return outcome;
}

// The plain routine must not look at skip flags: it gets none.
VertexLightBuffer bufferFor(const Call& call, Outcome& outcome) {
    return {call.lights.get(), outcome.doneFlags.get(),
            call.perVertex ? call.skipFlags.get() : nullptr};
}

void runKernel(const ColourKernel& kernel, const Call& call, Outcome& outcome) {
    const VertexLightBuffer buffer = bufferFor(call, outcome);
    const VertexIndexList list{call.indices.get(), call.indexCount};
    matlight::applyMaterial(
        call.perVertex ? kernel.colourUnlessSkippedOrDone : kernel.colourUnlessDone, &buffer,
        &call.filter, &call.ambient, &call.material, &list, outcome.outputs.get());
}

void runExported(const Call& call, Outcome& outcome) {
    const VertexLightBuffer buffer = bufferFor(call, outcome);
    const VertexIndexList list{call.indices.get(), call.indexCount};
    (call.perVertex ? mmxApplyMaterialPerVertex_ : mmxApplyMaterial_)(
        &buffer, &call.filter, &call.ambient, &call.material, &list, outcome.outputs.get(),
        static_cast<int32_t>(0x5EEDF00D));
}

[[noreturn]] void fail(const char* who, const Call& call, const char* what) {
    std::fprintf(stderr, "%s (%s routine, x87 control %04x, MXCSR %04x): %s\n", who,
                 call.perVertex ? "per-vertex" : "plain", call.callerState.x87Control,
                 static_cast<unsigned>(call.callerState.mxcsr), what);
    std::abort();
}

void compare(const char* who, const Call& call, const Outcome& expected, const Outcome& actual,
             const FloatingPointState& after) {
    for (size_t v = 0; v < call.vertexCount; ++v) {
        if (expected.doneFlags[v] != actual.doneFlags[v]) {
            std::fprintf(stderr, "vertex %zu: done flag %d, the reference gives %d\n", v,
                         actual.doneFlags[v], expected.doneFlags[v]);
            fail(who, call, "done flags differ");
        }
        if (std::memcmp(&expected.outputs[v], &actual.outputs[v], sizeof(OutputVertex)) != 0) {
            std::fprintf(stderr, "vertex %zu: colours %08x %08x, the reference gives %08x %08x\n",
                         v, actual.outputs[v].litColour, actual.outputs[v].highlightColour,
                         expected.outputs[v].litColour, expected.outputs[v].highlightColour);
            fail(who, call, "output records differ");
        }
    }
    const FloatingPointState& before = call.callerState;
    if (after.x87Control != before.x87Control || after.x87Status != before.x87Status ||
        after.x87Tag != before.x87Tag || after.mxcsr != before.mxcsr) {
        std::fprintf(stderr, "afterwards: x87 control %04x status %04x tag %04x, MXCSR %04x\n",
                     after.x87Control, after.x87Status, after.x87Tag,
                     static_cast<unsigned>(after.mxcsr));
        fail(who, call, "the caller's floating-point state changed");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Call call = readCall(data, size);
    static const ColourKernel* const reference = matlight::findKernel("scalar");
    if (reference == nullptr) fail("scalar", call, "the reference kernel is not compiled");

    Outcome expected = freshOutcome(call);
    runKernel(*reference, call, expected);

    for (const ColourKernel* compiled : matlight::compiledKernels()) {
        const ColourKernel& kernel = *compiled;
        Outcome actual = freshOutcome(call);
        const FloatingPointState after = matlight::testing::stateAfterCallUnder(
            call.callerState, [&] { runKernel(kernel, call, actual); });
        compare(kernel.name, call, expected, actual, after);
    }
    Outcome exported = freshOutcome(call);
    const FloatingPointState after = matlight::testing::stateAfterCallUnder(
        call.callerState, [&] { runExported(call, exported); });
    compare("exported routine", call, expected, exported, after);
    return 0;
}
