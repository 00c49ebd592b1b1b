/*
 * Sets up a picture's colour and depth buffers and fills triangles into them, one covered pixel at
 * a time, keeping the nearest depth.
 */
#include "raster.h"

#include <limits>

namespace demo {

Image::Image(int w, int h, const uint8_t background[3])
    : width(w),
      height(h),
      rgb(static_cast<size_t>(w) * h * 3),
      depth(static_cast<size_t>(w) * h, std::numeric_limits<int32_t>::min()) {
    for (size_t i = 0; i < rgb.size(); i += 3) std::copy(background, background + 3, &rgb[i]);
}

void drawTriangle(Image& image, const ScreenVertex& a, const ScreenVertex& b,
                  const ScreenVertex& c) {
    forEachCoveredPixel(
        a, b, c, image.width, image.height,
        [&](int x, int y, int64_t wa, int64_t wb, int64_t wc, int64_t area) {
            const size_t at = static_cast<size_t>(y) * image.width + x;
            // The weighted mean of the corner depths: weights 128, 64, 64 with z 100, 200, 40 give
            // 28160 / 256 = 110.
            const int32_t z = static_cast<int32_t>((wa * a.z + wb * b.z + wc * c.z) / area);
            // On equal depth the pixel drawn first stays, so triangle order decides ties.
            if (z <= image.depth[at]) return;
            image.depth[at] = z;
            for (int k = 0; k < 3; ++k) {
                // Weights are non-negative and sum to area, so the result stays within 0..255.
                image.rgb[at * 3 + k] =
                    static_cast<uint8_t>((wa * a.rgb[k] + wb * b.rgb[k] + wc * c.rgb[k]) / area);
            }
        });
}

}  // namespace demo
