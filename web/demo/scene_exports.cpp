// The demo's scene for the web page: the torus, its light values and material passes, the
// rasteriser and the PNG encoder of demo/, compiled to a module of their own that imports
// nothing. The page moves the scene's arrays into the library module, lights them there, and
// hands the colours back to be drawn. One scene and one picture at a time.
#include <cstdint>
#include <cstring>
#include <vector>

#include "png_output.h"
#include "render.h"
#include "scene.h"

namespace {

demo::Scene scene;
std::vector<OutputVertex> colours;
demo::Image picture(1, 1, demo::kBackground);
std::vector<uint8_t> png;

const demo::MaterialPass* passAt(uint32_t pass) {
    return pass < scene.passes.size() ? &scene.passes[pass] : nullptr;
}

}  // namespace

#define DEMO_EXPORT(name) extern "C" __attribute__((export_name(#name)))

// Builds the scene for a vertex budget (16 to 65536) and returns its vertex count.
DEMO_EXPORT(demoBuildScene) uint32_t demoBuildScene(uint32_t vertexBudget) {
    scene = demo::buildScene(vertexBudget);
    colours.assign(scene.vertexCount(), OutputVertex{});
    return static_cast<uint32_t>(scene.vertexCount());
}

DEMO_EXPORT(demoLightValues) const LaneVector* demoLightValues() {
    return scene.lightValues.data();
}
DEMO_EXPORT(demoSkipFlags) const int32_t* demoSkipFlags() { return scene.skipFlags.data(); }

// The material passes, in the order the host runs them; out of range gives null and 0.
DEMO_EXPORT(demoPassCount) uint32_t demoPassCount() {
    return static_cast<uint32_t>(scene.passes.size());
}
DEMO_EXPORT(demoPassPerVertex) int32_t demoPassPerVertex(uint32_t pass) {
    return passAt(pass) ? passAt(pass)->perVertex : 0;
}
DEMO_EXPORT(demoPassFilter) const LightFilter* demoPassFilter(uint32_t pass) {
    return passAt(pass) ? &passAt(pass)->filter : nullptr;
}
DEMO_EXPORT(demoPassAmbient) const AmbientLevel* demoPassAmbient(uint32_t pass) {
    return passAt(pass) ? &passAt(pass)->ambient : nullptr;
}
DEMO_EXPORT(demoPassMaterial) const MaterialColour* demoPassMaterial(uint32_t pass) {
    return passAt(pass) ? &passAt(pass)->material : nullptr;
}
DEMO_EXPORT(demoPassIndices) const uint16_t* demoPassIndices(uint32_t pass) {
    return passAt(pass) ? passAt(pass)->indices.data() : nullptr;
}
DEMO_EXPORT(demoPassIndexCount) uint32_t demoPassIndexCount(uint32_t pass) {
    return passAt(pass) ? static_cast<uint32_t>(passAt(pass)->indices.size()) : 0;
}

// Where the page writes the library's 32-byte output records, one per vertex.
DEMO_EXPORT(demoColours) OutputVertex* demoColours() { return colours.data(); }

// Draws the scene with the colours written there; returns the picture's RGB bytes, top row
// first (width * height * 3).
DEMO_EXPORT(demoRender) const uint8_t* demoRender(int32_t width, int32_t height) {
    picture = demo::renderScene(scene, colours, width, height);
    return picture.rgb.data();
}

// The picture's RGB bytes, for the page to overwrite with what its canvas holds.
DEMO_EXPORT(demoPicture) uint8_t* demoPicture() { return picture.rgb.data(); }

// Encodes the picture as the native demo writes it; returns the PNG's size (0 on failure), its
// bytes at demoPng().
DEMO_EXPORT(demoEncodePng) uint32_t demoEncodePng() {
    png = demo::encodePng(picture);
    return static_cast<uint32_t>(png.size());
}
DEMO_EXPORT(demoPng) const uint8_t* demoPng() { return png.data(); }
