/*
 * Encodes an image's colours as PNG in memory; the stb writer hands its output to a callback that
 * appends to a byte vector.
 */
#include "png_output.h"

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace demo {

std::vector<uint8_t> encodePng(const Image& image) {
    std::vector<uint8_t> bytes;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* p = static_cast<const uint8_t*>(data);
        out->insert(out->end(), p, p + size);
    };
    if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 3, image.rgb.data(),
                                image.width * 3)) {
        // Drops any partial output, so a failed encode returns an empty vector.
        bytes.clear();
    }
    return bytes;
}

}  // namespace demo
