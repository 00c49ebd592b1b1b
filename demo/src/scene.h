// The demo's scene: a torus lit by three lights, split between materials, everything in integer
// arithmetic so that every target builds exactly the same vertices and light values.
#ifndef MATLIGHT_DEMO_SCENE_H
#define MATLIGHT_DEMO_SCENE_H

#include <matlight/matlight.h>

#include <cstdint>
#include <vector>

namespace demo {

struct Vec3 {
    int32_t x, y, z;  // Q14
};

// One call the host makes: a material, its filter and ambient level, and the vertices it covers.
struct MaterialPass {
    const char* name;
    bool
        perVertex;  // mmxApplyMaterialPerVertex_ (honours skip flags) rather than mmxApplyMaterial_
    LightFilter filter;
    AmbientLevel ambient;
    MaterialColour material;
    std::vector<uint16_t> indices;  // three per triangle, so each vertex is listed several times
};

struct Scene {
    int rings = 0;                // around the torus's axis
    int sides = 0;                // around the tube
    std::vector<Vec3> positions;  // view space: x right, y up, z towards the viewer
    std::vector<Vec3> normals;    // unit length in view space
    std::vector<uint16_t> triangles;
    std::vector<LaneVector> lightValues;
    std::vector<int32_t> skipFlags;
    std::vector<MaterialPass> passes;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return triangles.size() / 3; }
};

constexpr uint32_t kMinVertices = 16;
constexpr uint32_t kMaxVertices = 65536;  // vertex indices are 16 bits

// A torus of at most `vertexBudget` vertices (kMinVertices..kMaxVertices), its light values,
// skip flags and material passes.
Scene buildScene(uint32_t vertexBudget);

// The two routines a host binds; the library's exports or the scalar reference.
struct Routines {
    MatlightApplyFunction apply;
    MatlightApplyFunction applyPerVertex;
};

// Runs every pass of the scene in order. `doneFlags` and `output` hold one element per vertex;
// the done flags are cleared first, as a host does at the start of a frame.
void colourScene(const Scene& scene, const Routines& routines, std::vector<int32_t>& doneFlags,
                 std::vector<OutputVertex>& output);

}  // namespace demo

#endif
