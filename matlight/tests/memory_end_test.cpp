// What a call reads and writes, where linear memory has no page protection: each host array in
// turn is placed so that it ends exactly where linear memory ends, so that a read or write of
// one byte past it traps. The call must then give the reference's bytes, and a call that may read
// nothing of an array runs with that array moved past the end, where any access traps.
#include <gtest/gtest.h>

#include <cstdint>

#include "test_support.h"

namespace matlight::testing {
namespace {

constexpr size_t kWasmPage = 65536;
constexpr size_t kAllVertices = 65536;

uintptr_t memoryEnd() { return __builtin_wasm_memory_size(0) * kWasmPage; }

// The last `bytes` bytes of linear memory, grown for the purpose: a region of ours that still
// ends where memory ends is used again, so that the tests grow memory only now and then.
unsigned char* endOfMemory(size_t bytes) {
    static uintptr_t regionStart = 0, regionEnd = 0;
    if (regionEnd != memoryEnd() || regionEnd - regionStart < bytes) {
        const size_t pages = (bytes + kWasmPage - 1) / kWasmPage;
        const size_t before = __builtin_wasm_memory_grow(0, pages);
        if (before == SIZE_MAX) std::abort();
        regionStart = before * kWasmPage;
        regionEnd = memoryEnd();
    }
    return reinterpret_cast<unsigned char*>(regionEnd - bytes);
}

enum class HostArray { lights, doneFlags, skipFlags, outputs, indices };
const HostArray kArrays[] = {HostArray::lights, HostArray::doneFlags, HostArray::skipFlags,
                             HostArray::outputs, HostArray::indices};
const char* arrayName(HostArray a) {
    switch (a) {
        case HostArray::lights:
            return "lights";
        case HostArray::doneFlags:
            return "doneFlags";
        case HostArray::skipFlags:
            return "skipFlags";
        case HostArray::outputs:
            return "outputs";
        case HostArray::indices:
            return "indices";
    }
    return "?";
}

template <typename T>
T* atEnd(std::vector<T>& array) {
    const size_t bytes = array.size() * sizeof(T);
    T* const moved = reinterpret_cast<T*>(endOfMemory(bytes));
    std::memcpy(moved, array.data(), bytes);
    return moved;
}
template <typename T>
void copyBack(std::vector<T>& array, const T* moved) {
    std::memcpy(array.data(), moved, array.size() * sizeof(T));
}

// Runs `routine` on `mesh` with `which` moved to the end of linear memory, and copies it back.
void runWithArrayAtEnd(const RoutineUnderTest& routine, HostMesh& mesh, HostArray which) {
    VertexLightBuffer buffer = mesh.buffer();
    VertexIndexList list = mesh.list();
    OutputVertex* outputs = mesh.outputs.data();
    const MaterialInputs in = neutralInputs();
    switch (which) {
        case HostArray::lights:
            buffer.lightValues = atEnd(mesh.lights);
            break;
        case HostArray::doneFlags:
            buffer.doneFlags = atEnd(mesh.doneFlags);
            break;
        case HostArray::skipFlags:
            buffer.skipFlags = atEnd(mesh.skipFlags);
            break;
        case HostArray::outputs:
            outputs = atEnd(mesh.outputs);
            break;
        case HostArray::indices:
            list.indices = atEnd(mesh.indices);
            break;
    }
    routine.apply(&buffer, &in.filter, &in.ambient, &in.material, &list, outputs);
    switch (which) {
        case HostArray::doneFlags:
            copyBack(mesh.doneFlags, buffer.doneFlags);
            break;
        case HostArray::outputs:
            copyBack(mesh.outputs, outputs);
            break;
        default:
            break;
    }
}

HostMesh meshWithLights(size_t vertexCount, const std::vector<uint16_t>& list) {
    HostMesh mesh(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        const auto v = static_cast<int16_t>(i * 7 % 40);
        mesh.lights[i] = lanes(v, static_cast<int16_t>(v + 3), static_cast<int16_t>(40 - v), 16);
    }
    mesh.indices = list;
    return mesh;
}

class MemoryEnd : public ::testing::TestWithParam<RoutineUnderTest> {};

// The last vertex listed, at the start and the end of the list, and a list whose last entries
// name a row of four (read four indices, four flags and four lights at a time).
TEST_P(MemoryEnd, EachArrayEndingAtTheEndOfMemoryGivesTheReferenceBytes) {
    const std::vector<uint16_t> list = {65535, 0,     65535, 4096,  0,     65534, 12345, 65528,
                                        65529, 65530, 65531, 65532, 65533, 65534, 65535};
    HostMesh expected = meshWithLights(kAllVertices, list);
    expected.doneFlags[4096] = 2;
    expected.skipFlags[12345] = 1;
    referenceFor(GetParam().skipping).run(expected, neutralInputs());
    for (HostArray which : kArrays) {
        HostMesh mesh = meshWithLights(kAllVertices, list);
        mesh.doneFlags[4096] = 2;
        mesh.skipFlags[12345] = 1;
        runWithArrayAtEnd(GetParam(), mesh, which);
        EXPECT_EQ(0, std::memcmp(mesh.outputs.data(), expected.outputs.data(),
                                 mesh.outputs.size() * sizeof(OutputVertex)))
            << arrayName(which);
        EXPECT_EQ(mesh.doneFlags, expected.doneFlags) << arrayName(which);
    }
}

// Every list length up to a few passes of four, each with the index list ending at the end of
// memory and the last listed vertex the last of the arrays.
TEST_P(MemoryEnd, NoListLengthReadsPastItsLastIndex) {
    for (uint16_t count = 1; count <= 13; ++count) {
        std::vector<uint16_t> list;
        for (uint16_t i = 0; i < count; ++i) list.push_back(i);
        for (HostArray which : {HostArray::indices, HostArray::lights, HostArray::doneFlags}) {
            HostMesh mesh = meshWithLights(count, list);
            runWithArrayAtEnd(GetParam(), mesh, which);
            HostMesh expected = meshWithLights(count, list);
            referenceFor(GetParam().skipping).run(expected, neutralInputs());
            EXPECT_EQ(0, std::memcmp(mesh.outputs.data(), expected.outputs.data(),
                                     count * sizeof(OutputVertex)))
                << arrayName(which) << ", " << count << " entries";
        }
    }
}

// An empty list reads none of the arrays: each points past the end of memory.
TEST_P(MemoryEnd, AnEmptyListReadsNoArray) {
    const MaterialInputs in = neutralInputs();
    auto* const beyond = reinterpret_cast<unsigned char*>(memoryEnd());
    const VertexLightBuffer buffer = {reinterpret_cast<LaneVector*>(beyond),
                                      reinterpret_cast<int32_t*>(beyond),
                                      reinterpret_cast<int32_t*>(beyond)};
    const VertexIndexList list = {reinterpret_cast<uint16_t*>(beyond), 0};
    GetParam().apply(&buffer, &in.filter, &in.ambient, &in.material, &list,
                     reinterpret_cast<OutputVertex*>(beyond));
}

// Done vertices cost only their flag: lights and records lie past the end of memory.
TEST_P(MemoryEnd, DoneVerticesReadOnlyTheirFlag) {
    HostMesh mesh(kAllVertices);
    mesh.indices = {3, 65535, 3, 70};
    for (uint32_t i : {3u, 65535u, 70u}) mesh.doneFlags[i] = 1;
    const MaterialInputs in = neutralInputs();
    auto* const beyond = reinterpret_cast<unsigned char*>(memoryEnd());
    const VertexLightBuffer buffer = {reinterpret_cast<LaneVector*>(beyond), atEnd(mesh.doneFlags),
                                      mesh.skipFlags.data()};
    const VertexIndexList list = mesh.list();
    GetParam().apply(&buffer, &in.filter, &in.ambient, &in.material, &list,
                     reinterpret_cast<OutputVertex*>(beyond));
}

INSTANTIATE_TEST_SUITE_P(Routines, MemoryEnd, ::testing::ValuesIn(allRoutines()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace matlight::testing
