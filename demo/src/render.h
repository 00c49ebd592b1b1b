// Turns the coloured scene into a picture.
#ifndef MATLIGHT_DEMO_RENDER_H
#define MATLIGHT_DEMO_RENDER_H

#include "raster.h"
#include "scene.h"

#include <vector>

namespace demo {

// Red, green, blue of every pixel that no triangle covers.
constexpr uint8_t kBackground[3] = {28, 30, 38};

// Draws the scene's triangles, each vertex showing its lit colour plus its highlight colour.
Image renderScene(const Scene& scene, const std::vector<OutputVertex>& colours, int width,
                  int height);

}  // namespace demo

#endif
