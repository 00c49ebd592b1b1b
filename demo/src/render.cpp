#include "render.h"

#include <algorithm>

namespace demo {

Image renderScene(const Scene& scene, const std::vector<OutputVertex>& colours, int width,
                  int height) {
    Image image(width, height, kBackground);
    // The torus reaches 0.89 from its centre; fit that into a little under half the shorter side.
    const int64_t scale =
        static_cast<int64_t>(std::min(width, height)) * kSubpixel / 2;  // per unit
    const int64_t centreX = static_cast<int64_t>(width) * kSubpixel / 2;
    const int64_t centreY = static_cast<int64_t>(height) * kSubpixel / 2;

    std::vector<ScreenVertex> screen(scene.vertexCount());
    for (size_t i = 0; i < screen.size(); ++i) {
        const Vec3& p = scene.positions[i];
        ScreenVertex& s = screen[i];
        s.x = static_cast<int32_t>(centreX + ((p.x * scale) >> 14));
        s.y = static_cast<int32_t>(centreY - ((p.y * scale) >> 14));
        s.z = p.z;
        // PackedColour: blue in bits 0-7, green 8-15, red 16-23.
        const uint32_t lit = colours[i].litColour, high = colours[i].highlightColour;
        for (int k = 0; k < 3; ++k) {
            const int shift = 16 - 8 * k;  // red, green, blue
            const uint32_t sum = ((lit >> shift) & 0xFF) + ((high >> shift) & 0xFF);
            s.rgb[k] = static_cast<uint8_t>(std::min<uint32_t>(sum, 255));
        }
    }
    for (size_t t = 0; t + 2 < scene.triangles.size(); t += 3) {
        drawTriangle(image, screen[scene.triangles[t]], screen[scene.triangles[t + 1]],
                     screen[scene.triangles[t + 2]]);
    }
    return image;
}

}  // namespace demo
