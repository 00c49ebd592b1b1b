// Integer triangle rasteriser with a depth buffer and Gouraud colours. Coordinates carry four
// fractional bits; all arithmetic is integer so the picture is the same on every target.
#ifndef MATLIGHT_DEMO_RASTER_H
#define MATLIGHT_DEMO_RASTER_H

#include <algorithm>
#include <cstdint>
#include <vector>

namespace demo {

constexpr int kSubpixelBits = 4;
constexpr int32_t kSubpixel = 1 << kSubpixelBits;

struct ScreenVertex {
    int32_t x, y;  // sixteenths of a pixel; y grows downwards; pixel centres at +8
    int32_t z;     // larger is nearer
    uint8_t rgb[3];
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;    // width * height * 3, top row first
    std::vector<int32_t> depth;  // one per pixel

    Image(int w, int h, const uint8_t background[3]);
    const uint8_t* pixel(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * width + x) * 3];
    }
};

namespace detail {
inline int64_t edge(const ScreenVertex& a, const ScreenVertex& b, int64_t px, int64_t py) {
    return static_cast<int64_t>(b.x - a.x) * (py - a.y) -
           static_cast<int64_t>(b.y - a.y) * (px - a.x);
}
// Pixels whose centre lies exactly on an edge belong to the triangle only for top and left edges,
// so two triangles sharing an edge never both cover a pixel and leave no gap between them.
inline bool ownsEdge(const ScreenVertex& a, const ScreenVertex& b) {
    const int32_t dy = b.y - a.y;
    return dy < 0 || (dy == 0 && b.x > a.x);
}
}  // namespace detail

// Calls fn(x, y, wa, wb, wc, area) for every pixel of a width x height target whose centre the
// triangle covers; the weights are barycentric, scaled so that they sum to `area`. Triangles with
// a, b, c clockwise on screen (positive area here) are drawn; the others face away and are not.
template <typename PixelFn>
void forEachCoveredPixel(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                         int width, int height, PixelFn fn) {
    using detail::edge;
    const int64_t area = edge(a, b, c.x, c.y);
    if (area <= 0) return;
    const int32_t half = kSubpixel / 2;
    const int32_t minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const int32_t minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Smallest and largest pixel whose centre can lie inside.
    const int x0 = std::max(0, (minX - half + kSubpixel - 1) >> kSubpixelBits);
    const int x1 = std::min(width - 1, (maxX - half) >> kSubpixelBits);
    const int y0 = std::max(0, (minY - half + kSubpixel - 1) >> kSubpixelBits);
    const int y1 = std::min(height - 1, (maxY - half) >> kSubpixelBits);
    const int64_t biasA = detail::ownsEdge(b, c) ? 0 : -1;
    const int64_t biasB = detail::ownsEdge(c, a) ? 0 : -1;
    const int64_t biasC = detail::ownsEdge(a, b) ? 0 : -1;
    for (int y = y0; y <= y1; ++y) {
        const int64_t py = static_cast<int64_t>(y) * kSubpixel + half;
        for (int x = x0; x <= x1; ++x) {
            const int64_t px = static_cast<int64_t>(x) * kSubpixel + half;
            const int64_t wa = edge(b, c, px, py);
            const int64_t wb = edge(c, a, px, py);
            const int64_t wc = edge(a, b, px, py);
            if (wa + biasA < 0 || wb + biasB < 0 || wc + biasC < 0) continue;
            fn(x, y, wa, wb, wc, area);
        }
    }
}

// Draws a triangle with interpolated depth and colour; nearer pixels win.
void drawTriangle(Image& image, const ScreenVertex& a, const ScreenVertex& b,
                  const ScreenVertex& c);

}  // namespace demo

#endif
