/*
 * Builds the inputs and vertex arrays that the tests share, and wraps exported routines, reference
 * routines and kernels into one callable type. A test fills a HostMesh and hands it with a
 * MaterialInputs to RoutineUnderTest::run, which passes pointers into the mesh to the wrapped
 * function, so results and done flags land in the mesh itself. allRoutines makes the list afresh
 * on each call, and routineNamed and referenceFor pick from it by name.
 */
#include "test_support.h"

#include <cstdio>
#include <cstdlib>

#include "kernel_table.h"
#include <matlight/reference_routines.h>

namespace matlight::testing {

MaterialInputs neutralInputs() {
    // The braces zero the offsets and the ambient level, so only the ones need setting.
    MaterialInputs in{};
    for (float& s : in.filter.scale) s = 1.0f;
    for (float& m : in.material.component) m = 1.0f;
    return in;
}

MaterialInputs ambientAndOffsetInputs() {
    MaterialInputs in = neutralInputs();
    in.ambient = {{0.25f, 0.25f, 0.25f}};
    in.filter.offset[0] = in.filter.offset[1] = in.filter.offset[2] = 0.1f;
    in.material = {{0.5f, 0.5f, 0.5f, 1.0f}};
    return in;
}

MaterialInputs unevenScaleInputs() {
    MaterialInputs in = neutralInputs();
    in.filter.scale[0] = 0.5f;
    in.filter.scale[1] = 1.0f;
    in.filter.scale[2] = 2.0f;
    in.filter.scale[3] = 0.75f;
    in.material.component[3] = 0.5f;
    return in;
}

float floatFromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

int16_t quantise(float x, QuantiseScale k) {
    MaterialInputs in = neutralInputs();
    if (k == kColourScale) {
        // With the rest neutral, lane 0 holds x * 255 alone: 1.0 gives 255. The other branch reads
        // the alpha scale from lane 3, where 0.5 gives 8.
        in.material.component[0] = x;
        return prepareCoefficients(in.filter, in.ambient, in.material).materialVector.lane[0];
    }
    in.filter.scale[3] = x;
    return prepareCoefficients(in.filter, in.ambient, in.material).mulVector.lane[3];
}

LaneVector lanes(int16_t l0, int16_t l1, int16_t l2, int16_t l3) {
    return LaneVector{{l0, l1, l2, l3}};
}

uint64_t laneBits(const LaneVector& v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

HostMesh::HostMesh(size_t vertexCount)
    : lights(vertexCount), doneFlags(vertexCount), skipFlags(vertexCount), outputs(vertexCount) {
    // This covers whole records, the colour bytes included, so a vertex that was never coloured
    // reads 0xA5A5A5A5.
    std::memset(outputs.data(), kHostBytePattern, outputs.size() * sizeof(OutputVertex));
}

void RoutineUnderTest::run(HostMesh& mesh, const MaterialInputs& in) const {
    const VertexLightBuffer buffer = mesh.buffer();
    const VertexIndexList list = mesh.list();
    apply(&buffer, &in.filter, &in.ambient, &in.material, &list, mesh.outputs.data());
}

namespace {

ApplyFunction fromExport(MatlightApplyFunction f) {
    // The exported form takes one argument more than ApplyFunction, and it is supplied here with a
    // fixed value.
    return [f](auto... args) { f(args..., 0x5EED); };
}

ApplyFunction fromKernel(ColourVerticesFunction colourVertices) {
    return [colourVertices](auto... args) { applyKernel(colourVertices, args...); };
}

}  // namespace

std::vector<RoutineUnderTest> allRoutines() {
    std::vector<RoutineUnderTest> routines = {
        {"mmxApplyMaterial_", false, fromExport(mmxApplyMaterial_)},
        {"mmxApplyMaterialPerVertex_", true, fromExport(mmxApplyMaterialPerVertex_)},
        {"referenceApplyMaterial", false, fromExport(referenceApplyMaterial)},
        {"referenceApplyMaterialPerVertex", true, fromExport(referenceApplyMaterialPerVertex)},
    };
    for (const ColourKernel* kernel : compiledKernels()) {
        const ColourKernel& k = *kernel;
        // The suffixes are part of the lookup: referenceFor asks for "scalarPlain" and
        // "scalarSkipping" by these exact names.
        routines.push_back({std::string(k.name) + "Plain", false, fromKernel(k.plain)});
        routines.push_back({std::string(k.name) + "Skipping", true, fromKernel(k.skipping)});
    }
    return routines;
}

RoutineUnderTest routineNamed(const std::string& name) {
    // The list lives only for this loop, so the match is returned as a copy.
    for (RoutineUnderTest& routine : allRoutines())
        if (routine.name == name) return routine;
    std::fprintf(stderr, "no routine named %s in this build\n", name.c_str());
    std::abort();
}

RoutineUnderTest referenceFor(bool skipping) {
    return routineNamed(skipping ? "scalarSkipping" : "scalarPlain");
}

}  // namespace matlight::testing
