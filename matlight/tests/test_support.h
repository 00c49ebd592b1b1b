// Shared fixtures for the library's tests: inputs, a host's vertex arrays, and every routine and
// kernel of the build behind one calling shape.
#ifndef MATLIGHT_TEST_SUPPORT_H
#define MATLIGHT_TEST_SUPPORT_H

#include <matlight/matlight.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "coefficients.h"
#include "kernel_table.h"

namespace matlight::testing {

struct MaterialInputs {
    LightFilter filter;
    AmbientLevel ambient;
    MaterialColour material;
};

// Scale 1, offset 0, ambient 0, material 1 in every component.
MaterialInputs neutralInputs();
// Ambient 0.25 and offset 0.1 on a half-intensity material with full alpha.
MaterialInputs ambientAndOffsetInputs();
// Scale 0.5, 1, 2, 0.75 on a material with half alpha, no ambient or offset.
MaterialInputs unevenScaleInputs();

float floatFromBits(uint32_t bits);

// The lane value of x * k, taken from the set-up itself: the library quantises every material
// component by 255 and the filter's alpha scale by 16 on its own. Under a FloatingPointGuard.
int16_t quantise(float x, QuantiseScale k);

// A PackedColour's channels, 0 to 255.
inline int32_t blue(const PackedColour* colour) { return static_cast<int32_t>(*colour & 0xFF); }
inline int32_t green(const PackedColour* colour) {
    return static_cast<int32_t>((*colour >> 8) & 0xFF);
}
inline int32_t red(const PackedColour* colour) {
    return static_cast<int32_t>((*colour >> 16) & 0xFF);
}
inline int32_t alpha(const PackedColour* colour) { return static_cast<int32_t>(*colour >> 24); }
LaneVector lanes(int16_t l0, int16_t l1, int16_t l2, int16_t l3);
uint64_t laneBits(const LaneVector& v);

// A host's per-vertex arrays, each output record's host bytes filled with a known pattern.
struct HostMesh {
    explicit HostMesh(size_t vertexCount);
    std::vector<LaneVector> lights;
    std::vector<int32_t> doneFlags;
    std::vector<int32_t> skipFlags;
    std::vector<OutputVertex> outputs;
    std::vector<uint16_t> indices;

    VertexLightBuffer buffer() { return {lights.data(), doneFlags.data(), skipFlags.data()}; }
    VertexIndexList list() const { return {indices.data(), static_cast<uint32_t>(indices.size())}; }
};

// The byte the host part of every output record is filled with, so that a stray write shows.
constexpr unsigned char kHostBytePattern = 0xA5;

using ApplyFunction =
    std::function<void(const VertexLightBuffer*, const LightFilter*, const AmbientLevel*,
                       const MaterialColour*, const VertexIndexList*, OutputVertex*)>;

struct RoutineUnderTest {
    std::string name;
    bool skipping;
    ApplyFunction apply;
    void run(HostMesh& mesh, const MaterialInputs& in) const;
};

// The two exported routines, the two scalar reference routines, and both forms of every compiled
// kernel run through the same floating-point set-up. Kernel forms are named
// "<kernel>Plain" and "<kernel>Skipping".
std::vector<RoutineUnderTest> allRoutines();

// The routine of that name from allRoutines(); aborts the test program if there is none.
RoutineUnderTest routineNamed(const std::string& name);

// The portable kernel's form with the same skip rule: what every routine is compared against.
RoutineUnderTest referenceFor(bool skipping);

}  // namespace matlight::testing

#endif
