// PNG encoding.
#ifndef MATLIGHT_DEMO_PNG_OUTPUT_H
#define MATLIGHT_DEMO_PNG_OUTPUT_H

#include "raster.h"

#include <cstdint>
#include <vector>

namespace demo {

// An RGB PNG with no time or text chunks, so equal pixels give equal bytes.
std::vector<uint8_t> encodePng(const Image& image);

}  // namespace demo

#endif
