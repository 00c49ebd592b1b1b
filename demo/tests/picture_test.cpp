// Known pixels of a small picture written by matlight-demo (160x120, 2048 vertices); the path
// comes in as --picture=FILE. The whole file is checked against a stored checksum elsewhere;
// these pixels say which part of the picture went wrong.
#include "render.h"

#include <gtest/gtest.h>

#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstring>
#include <string>

namespace {

std::string picturePath;

struct Pixel {
    const char* what;
    int x, y;
    int r, g, b;
};

const Pixel kKnownPixels[] = {
    {"background, corner", 0, 0, demo::kBackground[0], demo::kBackground[1], demo::kBackground[2]},
    {"background, through the hole", 80, 60, demo::kBackground[0], demo::kBackground[1],
     demo::kBackground[2]},
    // Red lacquer on the far side, below unit light: lit colour only, red well short of 255.
    {"red lacquer, lit", 80, 22, 223, 53, 33},
    // Teal from the per-vertex call, in the shade of the lower right.
    {"teal, lit", 118, 70, 9, 84, 113},
    // Gold under the key light's highlight: red and green saturate, and the highlight lifts
    // blue above the 115 or so that the lit colour alone reaches.
    {"gold, highlight", 55, 75, 255, 255, 147},
    // A vertex ring that the per-vertex call skipped and the ivory call then coloured.
    {"ivory, highlight", 99, 69, 248, 247, 247},
};

TEST(DemoPicture, KnownPixels) {
    ASSERT_FALSE(picturePath.empty()) << "pass --picture=FILE";
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(picturePath.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "cannot read " << picturePath;
    ASSERT_EQ(w, 160);
    ASSERT_EQ(h, 120);
    for (const Pixel& p : kKnownPixels) {
        const unsigned char* q = pixels + (static_cast<size_t>(p.y) * w + p.x) * 3;
        EXPECT_EQ((std::to_string(q[0]) + "," + std::to_string(q[1]) + "," + std::to_string(q[2])),
                  (std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b)))
            << p.what << " at " << p.x << "," << p.y;
    }
    stbi_image_free(pixels);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--picture=", 10) == 0) picturePath = argv[i] + 10;
    }
    return RUN_ALL_TESTS();
}
