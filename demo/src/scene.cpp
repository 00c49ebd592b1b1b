#include "scene.h"

#include "fixed_trig.h"

#include <algorithm>
#include <cstring>

namespace demo {
namespace {

// Angles in 65536ths of a turn.
constexpr uint32_t degrees(uint32_t d) { return d * kFullTurn / 360; }

constexpr int32_t kMajorRadius = 10158;  // 0.62
constexpr int32_t kMinorRadius = 4424;   // 0.27
constexpr uint32_t kSpin = degrees(25);
constexpr uint32_t kTilt = degrees(45);  // leaves the hole open, so the middle shows background

struct Light {
    uint32_t elevation;
    uint32_t azimuth;    // 0 is straight at the viewer, positive to the right
    int32_t diffuse[3];  // blue, green, red; 16 is unit intensity
    int32_t specular;
};

// A warm key light from the upper left whose highlight runs well past unit intensity, a cool
// fill from the lower right and a weak light from above.
const Light kLights[] = {
    {degrees(35), degrees(360 - 40), {11, 12, 13}, 28},
    {degrees(360 - 20), degrees(60), {6, 4, 2}, 0},
    {degrees(70), degrees(180), {3, 3, 3}, 8},
};

Vec3 direction(uint32_t elevation, uint32_t azimuth) {
    const int32_t ce = fixedCos(elevation);
    return {mulQ14(ce, fixedSin(azimuth)), fixedSin(elevation), mulQ14(ce, fixedCos(azimuth))};
}

int32_t dot(const Vec3& a, const Vec3& b) {
    return static_cast<int32_t>((static_cast<int64_t>(a.x) * b.x + static_cast<int64_t>(a.y) * b.y +
                                 static_cast<int64_t>(a.z) * b.z) >>
                                14);
}

// Spin about the torus's axis, then tip its top towards the viewer.
Vec3 toView(const Vec3& p) {
    const int32_t cs = fixedCos(kSpin), ss = fixedSin(kSpin);
    const int32_t ct = fixedCos(kTilt), st = fixedSin(kTilt);
    const int32_t x = mulQ14(p.x, cs) - mulQ14(p.y, ss);
    const int32_t y = mulQ14(p.x, ss) + mulQ14(p.y, cs);
    return {x, mulQ14(y, ct) + mulQ14(p.z, st), mulQ14(p.z, ct) - mulQ14(y, st)};
}

// Four fixed-point light values for a vertex with view-space normal n, seen from +z.
LaneVector lightVertex(const Vec3& n) {
    int64_t sum[3] = {0, 0, 0};
    for (const Light& light : kLights) {
        const Vec3 l = direction(light.elevation, light.azimuth);
        const int32_t nl = dot(n, l);
        if (nl <= 0) continue;
        // Mirror-direction highlight: (R.V)^16 with R = 2(N.L)N - L and V = +z.
        int32_t rv = std::max<int32_t>(0, 2 * mulQ14(nl, n.z) - l.z);
        for (int i = 0; i < 4; ++i) rv = mulQ14(rv, rv);
        for (int c = 0; c < 3; ++c) {
            sum[c] += static_cast<int64_t>(nl) * light.diffuse[c] +
                      static_cast<int64_t>(rv) * light.specular;
        }
    }
    LaneVector v;
    for (int c = 0; c < 3; ++c) v.lane[c] = static_cast<int16_t>(sum[c] >> 14);
    v.lane[3] = 16;
    return v;
}

MaterialPass makePass(const char* name, bool perVertex, float blue, float green, float red) {
    MaterialPass pass{};
    pass.name = name;
    pass.perVertex = perVertex;
    pass.filter = {{1.0f, 1.0f, 1.0f, 1.0f}, {0.03f, 0.03f, 0.03f}};
    pass.ambient = {{0.1f, 0.1f, 0.1f}};
    pass.material = {{blue, green, red, 1.0f}};
    return pass;
}

}  // namespace

Scene buildScene(uint32_t vertexBudget) {
    vertexBudget = std::clamp(vertexBudget, kMinVertices, kMaxVertices);
    Scene scene;
    int sides = 3;
    while (static_cast<uint32_t>((sides + 1) * (sides + 1) * 4) <= vertexBudget) ++sides;
    scene.sides = sides;
    scene.rings = static_cast<int>(vertexBudget / static_cast<uint32_t>(sides));
    const int rings = scene.rings;
    const size_t count = static_cast<size_t>(rings) * sides;

    scene.positions.reserve(count);
    scene.normals.reserve(count);
    scene.lightValues.reserve(count);
    for (int i = 0; i < rings; ++i) {
        const uint32_t u = static_cast<uint32_t>(i) * kFullTurn / static_cast<uint32_t>(rings);
        const int32_t cu = fixedCos(u), su = fixedSin(u);
        for (int j = 0; j < sides; ++j) {
            const uint32_t v = static_cast<uint32_t>(j) * kFullTurn / static_cast<uint32_t>(sides);
            const int32_t cv = fixedCos(v), sv = fixedSin(v);
            const int32_t rho = kMajorRadius + mulQ14(kMinorRadius, cv);
            const Vec3 normal = toView({mulQ14(cv, cu), mulQ14(cv, su), sv});
            scene.positions.push_back(
                toView({mulQ14(rho, cu), mulQ14(rho, su), mulQ14(kMinorRadius, sv)}));
            scene.normals.push_back(normal);
            scene.lightValues.push_back(lightVertex(normal));
        }
    }

    // Three arcs of the torus, one material each; on the third, every fourth ring of vertices is
    // skipped and picked up afterwards by a fourth material, which colours only what is not done.
    scene.passes.push_back(makePass("red lacquer", false, 0.12f, 0.16f, 0.86f));
    scene.passes.push_back(makePass("gold", false, 0.18f, 0.62f, 0.92f));
    scene.passes.push_back(makePass("teal", true, 0.66f, 0.56f, 0.08f));
    scene.passes.push_back(makePass("ivory", false, 0.80f, 0.90f, 0.96f));

    auto arcOf = [rings](int ring) { return ring * 3 / rings; };
    scene.skipFlags.assign(count, 0);
    for (int i = 0; i < rings; ++i) {
        if (arcOf(i) == 2 && i % 4 == 0) {
            std::fill_n(scene.skipFlags.begin() + static_cast<ptrdiff_t>(i) * sides, sides, 1);
        }
    }

    auto index = [sides, rings](int i, int j) {
        return static_cast<uint16_t>((i % rings) * sides + (j % sides));
    };
    scene.triangles.reserve(count * 6);
    for (int i = 0; i < rings; ++i) {
        std::vector<uint16_t>& list = scene.passes[static_cast<size_t>(arcOf(i))].indices;
        for (int j = 0; j < sides; ++j) {
            const uint16_t quad[4] = {index(i, j), index(i + 1, j), index(i + 1, j + 1),
                                      index(i, j + 1)};
            const uint16_t tris[6] = {quad[0], quad[2], quad[1], quad[0], quad[3], quad[2]};
            scene.triangles.insert(scene.triangles.end(), tris, tris + 6);
            list.insert(list.end(), tris, tris + 6);
        }
    }
    scene.passes[3].indices = scene.passes[2].indices;
    return scene;
}

void colourScene(const Scene& scene, const Routines& routines, std::vector<int32_t>& doneFlags,
                 std::vector<OutputVertex>& output) {
    std::fill(doneFlags.begin(), doneFlags.end(), 0);
    const VertexLightBuffer buffer = {scene.lightValues.data(), doneFlags.data(),
                                      scene.skipFlags.data()};
    for (const MaterialPass& pass : scene.passes) {
        const VertexIndexList list = {pass.indices.data(),
                                      static_cast<uint32_t>(pass.indices.size())};
        const MatlightApplyFunction fn = pass.perVertex ? routines.applyPerVertex : routines.apply;
        fn(&buffer, &pass.filter, &pass.ambient, &pass.material, &list, output.data(), 0);
    }
}

}  // namespace demo
