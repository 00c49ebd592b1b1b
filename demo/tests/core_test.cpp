// The demo's own building blocks: integer trigonometry, the rasteriser and the PNG encoder.
#include "fixed_trig.h"
#include "png_output.h"
#include "raster.h"

#include <gtest/gtest.h>

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

TEST(FixedTrig, ExactAtTheQuarterTurns) {
    struct Case {
        uint32_t angle;
        int32_t sine;
    } cases[] = {{0, 0},          {16384, 16384}, {32768, 0},
                 {49152, -16384}, {65536, 0},     {65536 + 16384, 16384}};
    for (const Case& c : cases) {
        EXPECT_EQ(demo::fixedSin(c.angle), c.sine) << "angle " << c.angle;
    }
    EXPECT_EQ(demo::fixedCos(0), 16384);
    EXPECT_EQ(demo::fixedCos(32768), -16384);
}

TEST(FixedTrig, CloseToTheTrueSineAtEveryAngle) {
    // The bound is generous next to any C library's error, so the check holds on every target.
    const double pi = 3.14159265358979323846;
    int worst = 0;
    uint32_t worstAngle = 0;
    for (uint32_t a = 0; a < demo::kFullTurn; ++a) {
        const int expected =
            static_cast<int>(std::lround(16384.0 * std::sin(a * 2.0 * pi / 65536.0)));
        const int error = std::abs(demo::fixedSin(a) - expected);
        if (error > worst) {
            worst = error;
            worstAngle = a;
        }
    }
    EXPECT_LE(worst, 10) << "at angle " << worstAngle;
}

demo::ScreenVertex at(int32_t x, int32_t y, uint8_t r = 0, uint8_t g = 0, uint8_t b = 0) {
    return {x, y, 0, {r, g, b}};
}

std::vector<int> coverage(const std::vector<demo::ScreenVertex>& triangles, int w, int h) {
    std::vector<int> count(static_cast<size_t>(w) * h, 0);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        demo::forEachCoveredPixel(triangles[t], triangles[t + 1], triangles[t + 2], w, h,
                                  [&](int x, int y, int64_t, int64_t, int64_t, int64_t) {
                                      ++count[static_cast<size_t>(y) * w + x];
                                  });
    }
    return count;
}

// A rectangle split along a diagonal covers each pixel whose centre lies inside it exactly once,
// also where edges pass straight through pixel centres (+8 in sixteenths) and are shared.
TEST(Raster, SharedEdgesCoverEachPixelOnce) {
    struct Case {
        const char* name;
        int32_t x0, y0, x1, y1;  // rectangle corners in sixteenths
    } cases[] = {
        {"corners on pixel corners", 16, 16, 96, 80},
        {"edges through pixel centres", 24, 24, 88, 72},
        {"odd subpixel corners", 19, 13, 101, 77},
        {"partly off the target", -40, -24, 200, 60},
    };
    const int w = 8, h = 6;
    for (const Case& c : cases) {
        const demo::ScreenVertex tl = at(c.x0, c.y0), tr = at(c.x1, c.y0), br = at(c.x1, c.y1),
                                 bl = at(c.x0, c.y1);
        const std::vector<int> count = coverage({tl, tr, br, tl, br, bl}, w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int cx = x * 16 + 8, cy = y * 16 + 8;
                // Left and top edges are the rectangle's own; right and bottom belong to the next.
                const bool inside = cx >= c.x0 && cx < c.x1 && cy >= c.y0 && cy < c.y1;
                EXPECT_EQ(count[static_cast<size_t>(y) * w + x], inside ? 1 : 0)
                    << c.name << ", pixel " << x << "," << y;
            }
        }
    }
}

TEST(Raster, TrianglesFacingAwayAreNotDrawn) {
    const std::vector<int> count = coverage({at(8, 8), at(8, 72), at(72, 8)}, 6, 6);
    for (int n : count) EXPECT_EQ(n, 0);
}

TEST(Raster, ColoursAndDepthAreInterpolated) {
    const uint8_t black[3] = {0, 0, 0};
    demo::Image image(9, 9, black);
    // Vertices on the centres of pixels (0,0), (8,0) and (0,8).
    demo::ScreenVertex a = at(8, 8, 240, 0, 0), b = at(136, 8, 0, 240, 0),
                       c = at(8, 136, 0, 0, 240);
    demo::drawTriangle(image, a, b, c);
    const uint8_t* p = image.pixel(0, 0);
    EXPECT_EQ(p[0], 240);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
    p = image.pixel(4, 0);  // halfway along a-b
    EXPECT_EQ(p[0], 120);
    EXPECT_EQ(p[1], 120);
    p = image.pixel(2, 4);  // weights 2/8, 2/8, 4/8
    EXPECT_EQ(p[0], 60);
    EXPECT_EQ(p[1], 60);
    EXPECT_EQ(p[2], 120);

    // A nearer triangle over part of it wins there, and a farther one loses everywhere.
    demo::ScreenVertex n0 = at(8, 8, 7, 7, 7), n1 = at(72, 8, 7, 7, 7), n2 = at(8, 72, 7, 7, 7);
    n0.z = n1.z = n2.z = 100;
    demo::ScreenVertex f0 = at(0, 0, 99, 99, 99), f1 = at(288, 0, 99, 99, 99),
                       f2 = at(0, 288, 99, 99, 99);
    f0.z = f1.z = f2.z = -100;
    demo::drawTriangle(image, n0, n1, n2);
    demo::drawTriangle(image, f0, f1, f2);
    EXPECT_EQ(image.pixel(1, 1)[0], 7);
    EXPECT_EQ(image.pixel(4, 0)[0], 120);
    EXPECT_EQ(image.pixel(8, 8)[0], 99) << "the far triangle shows where nothing is nearer";
}

TEST(Png, DecodesToTheSamePixels) {
    const uint8_t grey[3] = {10, 20, 30};
    demo::Image image(17, 5, grey);
    for (size_t i = 0; i < image.rgb.size(); ++i)
        image.rgb[i] = static_cast<uint8_t>(i * 37 + (i >> 3));
    const std::vector<uint8_t> png = demo::encodePng(image);
    ASSERT_FALSE(png.empty());
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 17);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(channels, 3);
    EXPECT_TRUE(std::equal(image.rgb.begin(), image.rgb.end(), pixels));
    stbi_image_free(pixels);
}

}  // namespace
